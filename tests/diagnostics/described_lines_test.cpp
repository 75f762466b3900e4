// The mistakes authors make most, each shown by vantor2-inspect at its place in the demo source
// with what was expected and, where a name is close to a right one, that name.
#include <gtest/gtest.h>

#include <sys/wait.h>

#include <cstdio>
#include <filesystem>

#include "tests/support/fixtures/temp_dir.h"

namespace {
std::string inspect(const std::string& arguments, int& status) {
    std::string out;
    std::string command = INSPECT_BINARY;
    command += " ";
    command += arguments;
    command += " 2>/dev/null";
    std::FILE* pipe = popen(command.c_str(), "r");
    if (!pipe) return out;
    char buffer[65536];
    for (size_t got; (got = std::fread(buffer, 1, sizeof buffer, pipe)) > 0;) out.append(buffer, got);
    const int end = pclose(pipe);
    status = WIFEXITED(end) ? WEXITSTATUS(end) : -1;
    return out;
}

// A demo whose first layer sends a line that fits to a plug-in that describes itself and reads
// the tracks 'glow' and 'plasma.*' by name; the case's line stands alone on line 11.
std::string demoWith(const std::string& line) {
    return "title = \"T\"\n"
           "\n"
           "[[scenes]]\n"
           "name = \"A\"\n"
           "blocks = [{from = \"0s\", to = \"5s\"}]\n"
           "\n"
           "[[scenes.layers]]\n"
           "lines = [\"plugins/described.so 5\"]\n"
           "\n"
           "[[scenes.layers]]\n"
           "lines = [\"" + line + "\"]\n"
           "\n"
           "[[scenes]]\n"
           "name = \"End\"\n"
           "blocks = [{from = \"5s\", to = \"6s\"}]\n"
           "\n"
           "[[scenes.layers]]\n"
           "lines = [\"exit \"]\n"
           "\n"
           "[[track]]\n"
           "name = \"plasma.warp\"\n"
           "keys = [[\"0s\", 1.0]]\n"
           "\n"
           "[[track]]\n"
           "name = \"glow\"\n"
           "keys = [[\"0s\", 1.0]]\n";
}

struct Mistake {
    const char* name;
    std::string line;
    std::string said;  // the whole problem line the inspector writes; empty: no problem at all
};

const Mistake kMistakes[] = {
    {"nothing wrong, and the tracks the plug-in reads by name are no warning", "plugins/described.so 7,0.5", ""},
    {"a missing text field", "plugins/text.so 230,9,1,1,1,HELLO",
     "warning: demo.toml:11:10: plugins/text.so takes y, size, speed, r, g, b, message: 6 of 7 given"},
    {"too many arguments", "plugins/fade.so 1,1,1,300,0,0",
     "warning: demo.toml:11:10: plugins/fade.so takes r, g, b, in, out: 6 given, 5 expected"},
    {"an argument out of its range", "plugins/text.so 230,40,0,1,1,1,HELLO",
     "warning: demo.toml:11:10: plugins/text.so's size is 40, expected 1 to 32"},
    {"an unknown keyword", "plugins/described.so 5,fsat",
     "warning: demo.toml:11:10: 'fsat' is neither a number for size nor a keyword of plugins/described.so ('fast'): "
     "did you mean 'fast'?"},
    {"a misspelt export", "plugins/misspelt.so 5",
     "warning: demo.toml:11:10: the plug-in 'plugins/misspelt.so' exports SetTimeDLL, which the player never calls: it "
     "calls setTimeDLL"},
    {"a track name typo", "plugins/described.so @plasma.wrap",
     "warning: demo.toml:11:10: the line names the track 'plasma.wrap', which demo.toml lacks: it reads as 0; did you "
     "mean 'plasma.warp'?"},
    {"a plug-in file name typo", "plugins/tunel.so 1",
     "warning: demo.toml:11:10: the plug-in 'plugins/tunel.so' is not found (looked for plugins/tunel.so); did you mean "
     "plugins/tunnel.so?"},
    {"a plug-in whose description does not read", "plugins/badly.so 1",
     "warning: demo.toml:11:10: the plug-in 'plugins/badly.so' describes its lines in a text that does not read (line 1: "
     "expected a type (number, integer, text, file), found 'nubmer'): its lines are not checked against it"},
};

void PrintTo(const Mistake& m, std::ostream* os) { *os << m.name; }

class DescribedLines : public testing::TestWithParam<Mistake> {};

TEST_P(DescribedLines, EachMistakeIsShownAtItsPlaceWithTheFix) {
    TempWorkDir dir;
    installTestPlugin("described.so", "plugins/described.so");
    installTestPlugin("misspelt.so", "plugins/misspelt.so");
    installTestPlugin("described_badly.so", "plugins/badly.so");
    installTestPlugin("recorder.so", "plugins/tunnel.so");
    for (const char* example : {"text.so", "fade.so"})
        std::filesystem::copy_file(std::string(EXAMPLE_PLUGIN_DIR "/") + example, std::string("plugins/") + example);
    writeFile("demo.toml", demoWith(GetParam().line));

    int status = -1;
    const std::string out = inspect("demo.toml", status);
    const size_t problems = out.find("problems:");
    ASSERT_NE(problems, std::string::npos) << out;
    const std::string said = out.substr(problems);
    if (GetParam().said.empty()) {
        EXPECT_EQ(said, "problems: none\n");
        EXPECT_EQ(status, 0);
    } else {
        EXPECT_EQ(said, "problems:\n  " + GetParam().said + "\n");
        EXPECT_EQ(status, 1);
    }
}

// When every plug-in that loads says which tracks it reads, a track that neither they nor a line
// name is read by nothing, even in a demo whose lines name no track.
TEST(DescribedLines, ATrackNoDescriptionAndNoLineNamesIsReportedWhenEveryPluginDescribesItself) {
    TempWorkDir dir;
    installTestPlugin("described.so", "plugins/described.so");
    writeFile("demo.toml", demoWith("plugins/described.so 2") + "\n[[track]]\nname = \"spare\"\nkeys = [[\"0s\", 1.0]]\n");
    int status = -1;
    const std::string out = inspect("demo.toml", status);
    EXPECT_NE(out.find("problems:\n  warning: demo.toml:28:1: the track 'spare' is named by no line of the demo (as @spare)\n"),
              std::string::npos)
        << out;
    EXPECT_EQ(out.find("'glow' is named"), std::string::npos) << out;
    EXPECT_EQ(status, 1);
}

// One slip repeated over many lines: every line is checked, the first twenty are listed at their
// places and one more problem counts the rest.
TEST(DescribedLines, ManyLinesThatDoNotFitAreListedUpToTwentyThenCounted) {
    TempWorkDir dir;
    installTestPlugin("described.so", "plugins/described.so");
    std::string lines = "plugins/described.so 500";
    for (int n = 1; n < 23; ++n) lines += "\", \"plugins/described.so 500";
    writeFile("demo.toml", demoWith(lines));
    int status = -1;
    const std::string out = inspect("demo.toml", status);
    size_t listed = 0;
    for (size_t at = out.find("plugins/described.so's count is 500, expected 1 to 100"); at != std::string::npos;
         at = out.find("plugins/described.so's count is 500", at + 1))
        ++listed;
    EXPECT_EQ(listed, 20u) << out;
    EXPECT_NE(out.find("warning: demo.toml:8:10: 3 more lines of the plug-in 'plugins/described.so' do not fit its "
                       "description (23 in all; the first 20 are listed)\n"),
              std::string::npos)
        << out;
    EXPECT_EQ(status, 1);
}

INSTANTIATE_TEST_SUITE_P(Mistakes, DescribedLines, testing::ValuesIn(kMistakes), [](const testing::TestParamInfo<Mistake>& param) {
    std::string name = param.param.name;
    for (char& c : name)
        if (!isalnum(static_cast<unsigned char>(c))) c = '_';
    return name.substr(0, 60);
});
}  // namespace
