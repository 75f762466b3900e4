// Every demo file of the fuzzer's corpus, seeds and past findings alike, through the fuzzer's
// checks in the ordinary test build (and so under the sanitizer build of the suite too).
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <vector>

#include "demo_file_check.h"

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

}  // namespace
