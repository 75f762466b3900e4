// Every input of the demo source's, the controller library's, the shader line's, the binary
// header's, the plug-in description's, player.ini's, the sync files', the sync link's, the release
// archive's and the shader text's corpora, hand-written seeds and past findings alike, through
// its fuzzer's checks in the ordinary test build (and so under the sanitizer build of the suite too).
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <ostream>
#include <string>
#include <vector>

#include "tests/fuzz/binary_header_check.h"
#include "tests/fuzz/controllers_check.h"
#include "tests/fuzz/demo_source_text_check.h"
#include "tests/fuzz/player_ini_check.h"
#include "tests/fuzz/plugin_description_check.h"
#include "tests/fuzz/release_archive_check.h"
#include "tests/fuzz/shader_line_check.h"
#include "tests/fuzz/shader_text_check.h"
#include "tests/fuzz/sync_files_check.h"
#include "tests/fuzz/sync_link_check.h"

namespace {

namespace fs = std::filesystem;

using Check = std::function<std::string(const uint8_t*, size_t)>;

struct Corpus {
    const char* target;
    Check check;
};

void PrintTo(const Corpus& corpus, std::ostream* out) { *out << corpus.target; }

std::string checkControllers(const uint8_t* data, size_t size) {
    const char* broken = vantor2_check_controllers(data, size);
    return broken ? broken : "";
}

class FuzzCorpus : public testing::TestWithParam<Corpus> {};

TEST_P(FuzzCorpus, EveryInputPassesTheFuzzerChecks) {
    std::vector<fs::path> files;
    for (const auto& entry : fs::directory_iterator(fs::path(FUZZ_DIR) / GetParam().target))
        if (entry.is_regular_file()) files.push_back(entry.path());
    std::sort(files.begin(), files.end());
    ASSERT_GE(files.size(), 5u) << "the corpus is missing";
    for (const fs::path& file : files) {
        std::ifstream in(file, std::ios::binary);
        std::vector<uint8_t> bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
        bytes.reserve(1);  // an empty input still has an address, as libFuzzer gives it
        EXPECT_EQ(GetParam().check(bytes.data(), bytes.size()), "") << file.filename();
    }
}

INSTANTIATE_TEST_SUITE_P(Readers, FuzzCorpus,
                         testing::Values(Corpus{"demo_source", CheckDemoSourceText},
                                         Corpus{"controllers", checkControllers},
                                         Corpus{"shader_line", CheckShaderLine},
                                         Corpus{"binary_header", CheckBinaryHeader},
                                         Corpus{"plugin_description", CheckPluginDescription},
                                         Corpus{"player_ini", CheckPlayerIni},
                                         Corpus{"sync_files", CheckSyncFiles},
                                         Corpus{"sync_link", CheckSyncLink},
                                         Corpus{"release_archive", CheckReleaseArchive},
                                         Corpus{"shader_text", CheckShaderText}),
                         [](const testing::TestParamInfo<Corpus>& named) { return std::string(named.param.target); });

}  // namespace
