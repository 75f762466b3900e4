// docs/demo-file.md holds a whole demo file with notes beside each line, and says what it does:
// how its variables fill in, what the probe plug-in prints while it loads and in two frames,
// how numbers read, and every error message. These tests take each of those out of the document
// and hold it against the reader and the player's engine, so the reference cannot drift from
// them.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "common/demo_file_error.h"
#include "common/text_file.h"
#include "tests/docs/doc_blocks.h"
#include "model/demo_reader.h"
#include "platform/time/tick.h"
#include "playback/demo.h"
#include "playback/load_demo.h"
#include "tests/support/fixtures/recording_sound_library.h"
#include "tests/support/processes/stderr_capture.h"
#include "tests/support/fixtures/temp_dir.h"

namespace {

namespace fs = std::filesystem;

const char* const kFile = "data/demo.file";

std::string documentText() {
    static const std::string text = ReadDocument(DEMO_FILE_DOC);
    return text;
}

std::vector<std::string> splitLines(const std::string& text) { return SplitLines(text); }
std::string trimRight(std::string s) {
    s.erase(s.find_last_not_of(' ') + 1);
    return s;
}
std::string joinLines(const std::vector<std::string>& lines) { return JoinLines(lines); }
std::string markedBlock(const std::string& marker) { return MarkedBlock(documentText(), marker); }
// The annotated example as the demo file it shows.
std::vector<std::string> exampleLines() { return AnnotatedDemoFile(markedBlock("demo-file: annotated")); }

void writeExample(int line = 0, const std::string& replacement = {}) {
    std::vector<std::string> lines = exampleLines();
    if (line > 0) lines.at(static_cast<size_t>(line - 1)) = replacement;
    writeFile(kFile, joinLines(lines));
}

TEST(DemoFileReference, AnnotatedExampleReadsAndFillsInAsShown) {
    TempWorkDir dir;
    writeExample();
    DemoModel model;
    model.AddScene("New Scene");
    ReadDemoFile(kFile, model);
    CompileDemo(model, kFile);

    ASSERT_EQ(model.SceneCount(), 3);
    EXPECT_EQ(model.MusicFile, "data/music.ogg");
    EXPECT_EQ(model.LoadingMusicFile, "data/loading.xm");
    const TDemoScene& words = *model.Scenes[1];
    EXPECT_EQ(words.Name.str(), "Words");
    EXPECT_EQ(words.Blocks, (ADemoBlock{{200, 500}, {450, 800}}));
    ASSERT_EQ(words.LayerCount(), 1);

    std::string filledIn;
    for (const std::string_view line : words.Layers[0]->Effect.CompiledStack.Items())
        if (!line.empty()) filledIn += std::string(line) + "\n";
    EXPECT_EQ(filledIn, markedBlock("filled in: scene 1, layer 0"));
}

// The document's example of a count one too high: scene 2 becomes a layer of scene 1, and an
// empty scene is made up in its place, without an error.
TEST(DemoFileReference, LayerCountOneTooHighSwallowsTheNextScene) {
    TempWorkDir dir;
    writeExample(40, "2");
    DemoModel model;
    model.AddScene("New Scene");
    ReadDemoFile(kFile, model);
    ASSERT_EQ(model.SceneCount(), 3);
    ASSERT_EQ(model.Scenes[1]->LayerCount(), 2);
    EXPECT_EQ(model.Scenes[1]->Layers[1]->Name.str(), "End");
    EXPECT_EQ(model.Scenes[2]->Name.str(), "");
    EXPECT_TRUE(model.Scenes[2]->Blocks.empty());
}

uint32_t now = 0;

TEST(DemoFileReference, ExamplePlaysAsTheProbeOutputShows) {
    TempWorkDir dir;
    writeExample();
    fs::create_directories("plugins");
    fs::copy_file(PROBE_PLUGIN, "plugins/probe.so");
    StderrCapture capture;

    RecordingSoundLibrary library;
    TDemo demo(library, tickOf(now));
    LoadDemo(demo, kFile);
    EXPECT_EQ(capture.take(), markedBlock("probe output: loading"));
    const std::string sound = testing::PrintToString(library.calls);
    EXPECT_NE(sound.find("songLoad(data/loading.xm)"), std::string::npos) << sound;
    EXPECT_NE(sound.find("streamOpen(data/music.ogg"), std::string::npos) << sound;

    now = 0;
    demo.Start();
    now = 4600;
    EXPECT_TRUE(demo.PlayFrame());
    EXPECT_EQ(capture.take(), markedBlock("probe output: 4600"));

    // Every millisecond up to the end: the demo goes on until 8995 ms, and ends there.
    bool goesOn = true;
    for (now = 4601; now < 8995 && goesOn; ++now) goesOn = demo.PlayFrame();
    EXPECT_TRUE(goesOn) << "ended at " << now - 1 << " ms";
    capture.take();
    now = 8995;
    EXPECT_FALSE(demo.PlayFrame());
    EXPECT_EQ(capture.take(), markedBlock("probe output: 8995"));
}

TEST(DemoFileReference, NumbersReadAsTheTableSays) {
    TempWorkDir dir;
    const std::string doc = documentText();
    const size_t table = doc.find("<!-- numbers -->\n");
    ASSERT_NE(table, std::string::npos);
    int rows = 0;
    for (const std::string& row : splitLines(doc.substr(table))) {
        if (row.rfind("| `", 0) != 0) {
            if (rows > 0) break;  // the end of the table
            continue;             // the marker, the heading and its rule
        }
        const size_t close = row.find("` |", 3);
        const std::string written = row.substr(3, close - 3);
        const std::string readsAs = trimRight(row.substr(close + 4, row.rfind(" |") - close - 4));
        ++rows;

        writeFile("number", written + "\n");
        TextFile file;
        file.open("number");
        if (readsAs == "error") {
            EXPECT_THROW(file.readInteger(), DemoFileError) << written;
        } else {
            int32_t value = 0;
            EXPECT_NO_THROW(value = file.readInteger()) << written;
            EXPECT_EQ(std::to_string(value), readsAs) << written;
        }
    }
    EXPECT_GT(rows, 0) << "no rows found in the numbers table";
}

// One message the document lists, and how to make it happen.
struct ErrorRow {
    std::string message;
    std::function<void()> make;  // writes data/demo.file, or what stands in its place
    CompileBudget budget = {};   // for filling in the scenes after scene 0
};

// What the reader and the filling in of every layer, as the player's preparation does them,
// report for data/demo.file.
std::string errorOf(const ErrorRow& row) {
    DemoModel model;
    model.AddScene("New Scene");
    try {
        ReadDemoFile(kFile, model);
        CompileBudget first;
        CompileBudget rest = row.budget;
        for (int32_t i = 0; i < model.SceneCount(); ++i)
            for (int32_t k = 0; k < model.Scenes[i]->LayerCount(); ++k)
                CompileLayer(model, i, k, i == 0 ? first : rest, kFile);
    } catch (const DemoFileError& e) {
        return e.what();
    }
    return "(no error)";
}

TEST(DemoFileReference, EveryErrorListedIsTheReadersOwn) {
    // The last two limits cost gigabytes and hours to reach for real (the filling-in tests reach
    // them with small budgets); here a budget that is already spent gives their messages.
    CompileBudget noRoomToGrow;
    noRoomToGrow.addedBytes = 0;
    CompileBudget noSearchLeft;
    noSearchLeft.searchedBytes = 0;
    const std::vector<ErrorRow> rows = {
        {"data/demo.file: No such file or directory", [] { fs::create_directories("data"); }},
        {"data/demo.file: Is a directory", [] { fs::create_directories(kFile); }},
        {"data/demo.file:6: expected an integer, found 'three'", [] { writeExample(6, "three"); }},
        {"data/demo.file:6: expected an integer, found '3\\xC2\\xA0'", [] { writeExample(6, "3\xc2\xa0"); }},
        {"data/demo.file:9: expected an integer, found '0.5'", [] { writeExample(9, "0.5"); }},
        {"data/demo.file:13: expected a variable count of -1 or more, found '-2'", [] { writeExample(13, "-2"); }},
        {"data/demo.file:26: expected a line count, found 'one'", [] { writeExample(26, "one"); }},
        {"data/demo.file:6: expected a count that the file holds (at most 1000 records past its end), found '5000'",
         [] { writeExample(6, "5000"); }},
        {"data/demo.file: scene 1, layer 0: its variables, filled in, make a script line longer than 1048576 bytes",
         [] { writeExample(60, std::string(1 << 20, 'x')); }},
        {"data/demo.file: scene 1, layer 0: its variables, filled in, add more than 1073741824 bytes to its script "
         "lines",
         [] { writeExample(); }, noRoomToGrow},
        {"data/demo.file: scene 1, layer 0: its variables take more than 8589934592 bytes of searching to fill in",
         [] { writeExample(); }, noSearchLeft},
    };

    std::vector<std::string> listed, tested;
    for (const std::string& line : splitLines(markedBlock("errors"))) listed.push_back(line);
    for (const ErrorRow& row : rows) tested.push_back(row.message);
    EXPECT_EQ(listed, tested) << "the document's list and this table differ";

    for (const ErrorRow& row : rows) {
        TempWorkDir dir;
        row.make();
        EXPECT_EQ(errorOf(row), row.message);
    }
}

}  // namespace
