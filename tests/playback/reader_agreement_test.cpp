// The demo file reader alone reads what the player reads: every file of the fuzzer's corpus and
// of the bad-input table, read by ReadDemoFile into a DemoModel and compiled with CompileDemo,
// and read by TDemo as the player loads and prepares a demo, gives equal data and equal errors.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>

#include "tests/support/fixtures/bad_demo_files.h"
#include "common/demo_file_error.h"
#include "model/demo_reader.h"
#include "tests/support/fixtures/model_text.h"
#include "platform/modules/module_loader.h"
#include "playback/demo.h"
#include "playback/load_demo.h"
#include "tests/support/fixtures/recording_sound_library.h"
#include "tests/support/fixtures/temp_dir.h"

namespace {

namespace fs = std::filesystem;

const char* const kFile = "data/demo.file";

struct Reading {
    std::string data;
    std::string error;
};

Reading readAlone() {
    DemoModel model;
    model.AddScene("New Scene");
    Reading reading;
    try {
        ReadDemoHeader(kFile, model);
        ReadDemoFile(kFile, model);
        CompileDemo(model, kFile);
    } catch (const DemoFileError& e) {
        reading.error = e.what();
    }
    reading.data = DescribeModel(model);
    return reading;
}

Reading readAsThePlayer() {
    SetModuleOpener([](const char*, void*) -> void* { return nullptr; }, nullptr);
    RecordingSoundLibrary library;
    TDemo demo(library);
    Reading reading;
    try {
        LoadDemo(demo, kFile);
    } catch (const DemoFileError& e) {
        reading.error = e.what();
    }
    SetModuleOpener(nullptr, nullptr);
    reading.data = DescribeModel(demo.model());
    return reading;
}

// Reads data/demo.file both ways and returns the error, if any.
std::string expectBothWaysAlike(const std::string& what) {
    const Reading alone = readAlone();
    const Reading player = readAsThePlayer();
    EXPECT_EQ(alone.error, player.error) << what;
    EXPECT_EQ(alone.data, player.data) << what;
    return alone.error;
}

TEST(ReaderAlone, ReadsTheBadInputTableAsThePlayerDoes) {
    int errors = 0;
    for (const DemoRow& row : BadDemoFileRows()) {
        TempWorkDir dir;
        row.make();
        if (!expectBothWaysAlike(row.name).empty()) ++errors;
    }
    EXPECT_GT(errors, 10);  // the table holds errors as well as files that read
}

TEST(ReaderAlone, ReadsTheFuzzCorpusAsThePlayerDoes) {
    std::vector<fs::path> files;
    for (const auto& entry : fs::directory_iterator(DEMO_FILE_CORPUS_DIR)) files.push_back(entry.path());
    std::sort(files.begin(), files.end());
    ASSERT_GE(files.size(), 10u);
    for (const fs::path& file : files) {
        TempWorkDir dir;
        writeFile(kFile, readFile(file.string()));
        expectBothWaysAlike(file.filename().string());
    }
}

}  // namespace
