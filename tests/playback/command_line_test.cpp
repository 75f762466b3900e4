#include <gtest/gtest.h>

#include <vector>

#include "playback/window/command_line.h"

namespace {

TEST(CommandLine, OnlyTheFirstTwoWholeArgumentsCount) {
    struct Case { std::vector<const char*> args; bool fullscreen, showFps; };
    const Case cases[] = {
        {{}, true, false},
        {{"-w"}, false, false},
        {{"-fps"}, true, true},
        {{"-w", "-fps"}, false, true},
        {{"-fps", "-w"}, false, true},
        {{"-w", "-w"}, false, false},
        {{"x", "-w", "-fps"}, false, false},
        {{"x", "y", "-w"}, true, false},      // the third argument is never read
        {{"-W"}, true, false},
        {{"-FPS"}, true, false},
        {{"/w"}, true, false},
        {{"--w"}, true, false},
        {{"-wx"}, true, false},
        {{"-w "}, true, false},
        {{"-fps2"}, true, false},
        {{""}, true, false},
    };
    for (const Case& c : cases) {
        const CommandLine options = ParseCommandLine(static_cast<int>(c.args.size()), c.args.data());
        std::string shown;
        for (const char* a : c.args) shown += std::string("'") + a + "' ";
        EXPECT_EQ(options.fullscreen, c.fullscreen) << shown;
        EXPECT_EQ(options.showFps, c.showFps) << shown;
    }
}

// The file a program such as the preview takes: the last argument that is not spelled as a
// switch, wherever it stands, without changing what the switches say.
TEST(CommandLine, TheFileIsTheLastArgumentThatIsNoSwitch) {
    struct Case { std::vector<const char*> args; const char* file; bool fullscreen, showFps; };
    const Case cases[] = {
        {{}, nullptr, true, false},
        {{"-w", "-fps"}, nullptr, false, true},
        {{"demo.toml"}, "demo.toml", true, false},
        {{"-fps", "demo.toml"}, "demo.toml", true, true},
        {{"demo.toml", "-w"}, "demo.toml", false, false},
        {{"-w", "-fps", "data/other.file"}, "data/other.file", false, true},
        {{"a.toml", "b.toml"}, "b.toml", true, false},
        {{"x", "y", "-fps"}, "y", true, false},  // a switch past the first two is no file either
        {{"-W"}, "-W", true, false},
        {{""}, "", true, false},
    };
    for (const Case& c : cases) {
        const CommandLine options = ParseCommandLine(static_cast<int>(c.args.size()), c.args.data());
        std::string shown;
        for (const char* a : c.args) shown += std::string("'") + a + "' ";
        if (c.file) {
            ASSERT_NE(options.file, nullptr) << shown;
            EXPECT_STREQ(options.file, c.file) << shown;
        } else {
            EXPECT_EQ(options.file, nullptr) << shown;
        }
        EXPECT_EQ(options.fullscreen, c.fullscreen) << shown;
        EXPECT_EQ(options.showFps, c.showFps) << shown;
    }
}

// "-h" and "--help" ask for the usage among the first two arguments, as the switches are read;
// later they are a file like any other word.
TEST(CommandLine, HelpIsAskedForAmongTheFirstTwoArguments) {
    struct Case { std::vector<const char*> args; bool help; const char* file; };
    const Case cases[] = {
        {{"--help"}, true, nullptr},
        {{"-h"}, true, nullptr},
        {{"-w", "--help"}, true, nullptr},
        {{"x", "y", "--help"}, false, "--help"},
        {{"-help"}, false, "-help"},
        {{"--HELP"}, false, "--HELP"},
    };
    for (const Case& c : cases) {
        const CommandLine options = ParseCommandLine(static_cast<int>(c.args.size()), c.args.data());
        EXPECT_EQ(options.help, c.help) << c.args.back();
        if (c.file) {
            ASSERT_NE(options.file, nullptr) << c.args.back();
            EXPECT_STREQ(options.file, c.file);
        } else {
            EXPECT_EQ(options.file, nullptr) << c.args.back();
        }
    }
}

}  // namespace
