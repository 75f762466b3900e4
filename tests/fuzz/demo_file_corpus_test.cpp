// Every demo file of the fuzzer's corpus, seeds and past findings alike, through the fuzzer's
// checks in the ordinary test build (and so under the sanitizer build of the suite too): the
// player's, and the demo source's round trip.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <vector>

#include "tests/fuzz/demo_file_check.h"
#include "tests/fuzz/demo_source_check.h"

namespace {

namespace fs = std::filesystem;

std::vector<fs::path> corpusFiles() {
    std::vector<fs::path> files;
    for (const auto& entry : fs::directory_iterator(DEMO_FILE_CORPUS_DIR))
        if (entry.is_regular_file()) files.push_back(entry.path());
    std::sort(files.begin(), files.end());
    return files;
}

TEST(DemoFileCorpus, EveryFilePassesTheFuzzerChecks) {
    const std::vector<fs::path> files = corpusFiles();
    ASSERT_GE(files.size(), 10u) << "the corpus is missing";
    for (const fs::path& file : files) {
        std::ifstream in(file, std::ios::binary);
        const std::vector<uint8_t> bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
        EXPECT_EQ(CheckDemoFile(bytes.data(), bytes.size()), "") << file.filename();
    }
}

std::vector<uint8_t> bytesOf(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Files the reader refuses have no source and are passed over; the others are counted.
TEST(DemoFileCorpus, EveryFileTheReaderReadsGoesThroughUnbuildAndBuildIntoTheSameModel) {
    const std::vector<fs::path> files = corpusFiles();
    int compared = 0;
    for (const fs::path& file : files) {
        const std::vector<uint8_t> bytes = bytesOf(file);
        bool wasCompared = false;
        EXPECT_EQ(CheckDemoSourceRoundTrip(bytes.data(), bytes.size(), &wasCompared), "") << file.filename();
        compared += wasCompared;
    }
    std::printf("compared %d of the corpus's %zu files; the reader refuses the others\n", compared, files.size());
    RecordProperty("compared", compared);
    EXPECT_GE(compared, 15);
}

}  // namespace
