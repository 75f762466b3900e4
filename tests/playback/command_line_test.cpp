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

}  // namespace
