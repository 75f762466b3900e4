// The real player binary, run windowed on the X display in a temporary working directory with a
// demo file and recording plug-ins; the error paths run with no display at all.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <csignal>
#include <optional>
#include <regex>
#include <string>

#include "tests/support/fixtures/plugin_calls.h"
#include "tests/support/fixtures/demo_text.h"
#include "tests/support/processes/player_process.h"
#include "tests/support/fixtures/temp_dir.h"

namespace {

// Calls of the one plug-in, 'cube.so', to the export, with exactly the text when one is given.
int cubeCalls(const std::string& entry, const std::optional<std::string>& text = {}) {
    return callsOf("cube.so", entry, text);
}

// One scene that runs for ever and hands "frame" to the plug-in every frame.
std::string endlessDemo() { return DemoText().scene("Run", 0, 1000000, {"cube frame"}).text(); }

class Player : public ::testing::Test {
protected:
    void SetUp() override { installTestPlugin("recorder.so", "cube.so"); }
    // Waits until the main loop has drawn a few frames (Prepare ran the line once already).
    static bool framesRunning() {
        return waitUntil([] { return cubeCalls("ExecuteDLL", "frame,0,0") >= 3; });
    }
    TempWorkDir dir;
};

TEST_F(Player, PlaysUntilAnExitLineAndEndsWithCodeZero) {
    // Scene 1 becomes active at 0.3 s and ends the demo with its "exit" line.
    writeFile("data/demo.file",
              DemoText().scene("Run", 0, 100000, {"cube frame"}).scene("End", 30, 100000, {"exit now"}, {}).text());
    for (const std::vector<std::string>& arguments : {std::vector<std::string>{"-w"}, std::vector<std::string>{}}) {
        const std::string mode = arguments.empty() ? "full screen" : "windowed";
        clearPluginCalls();
        PlayerProcess player(PLAYER_PATH, arguments);
        ASSERT_EQ(player.waitExit(), 0) << mode << ": " << player.standardError();
        const std::vector<PluginCall> calls = readPluginCalls();
        ASSERT_FALSE(calls.empty()) << mode;
        EXPECT_EQ(calls.front().entry, "InitDLL") << mode;
        EXPECT_GE(cubeCalls("ExecuteDLL", "frame,0,0"), 2) << mode << ": once while preparing, then every frame";
        int lastTime = -1;
        for (const PluginCall& call : calls)
            if (call.entry == "getBlockInfo") lastTime = std::stoi(call.text.substr(call.text.rfind(',') + 1));
        EXPECT_GE(lastTime, 295) << mode << ": the run lasted until the exit line's block began (29.5 hundredths round to 30)";
        EXPECT_EQ(player.standardError().find("Unable"), std::string::npos) << mode << ": " << player.standardError();
    }
}

TEST_F(Player, EscapeEndsTheRun) {
    writeFile("data/demo.file", endlessDemo());
    PlayerProcess player(PLAYER_PATH, {"-w"});
    ASSERT_TRUE(player.waitForWindow());
    ASSERT_TRUE(framesRunning());
    // Held down until the player has ended, so that a frame sees it down however slowly frames come.
    const std::string id = std::to_string(player.window());
    ASSERT_EQ(runCommand("timeout 60 xdotool windowfocus --sync " + id + " keydown Escape"), 0);
    const int code = player.waitExit();
    runCommand("xdotool keyup Escape");
    EXPECT_EQ(code, 0) << player.standardError();
}

TEST_F(Player, CloseButtonAndSignalsEndTheRunWithCodeZero) {
    writeFile("data/demo.file", endlessDemo());
    enum How { kCloseButton, kSigterm, kSigint };
    for (How how : {kCloseButton, kSigterm, kSigint}) {
        clearPluginCalls();
        PlayerProcess player(PLAYER_PATH, {"-w"});
        ASSERT_TRUE(player.waitForWindow()) << how;
        ASSERT_TRUE(framesRunning()) << how;
        if (how == kCloseButton) player.requestClose();
        else player.signal(how == kSigterm ? SIGTERM : SIGINT);
        EXPECT_EQ(player.waitExit(), 0) << "way " << how << ": " << player.standardError();
    }
}

TEST_F(Player, FrameRateLineIsDrawnOnlyWithTheSwitch) {
    writeFile("data/demo.file", endlessDemo());
    for (bool fps : {false, true}) {
        clearPluginCalls();
        PlayerProcess player(PLAYER_PATH, fps ? std::vector<std::string>{"-w", "-fps"} : std::vector<std::string>{"-w"});
        ASSERT_TRUE(player.waitForWindow());
        ASSERT_TRUE(framesRunning());
        const Image screen = player.captureScreen(800, 600);
        player.signal(SIGTERM);
        EXPECT_EQ(player.waitExit(), 0);

        // Frames are cleared with the grey the loading screen left; plug-ins here draw nothing.
        EXPECT_EQ(screen.at(400, 300), (Rgb{128, 128, 128}));
        const Box text = screen.boundsOf(kWhite);
        if (!fps) {
            EXPECT_TRUE(text.empty()) << "white at " << text.left << "," << text.top;
            continue;
        }
        ASSERT_FALSE(text.empty());
        EXPECT_EQ(text.bottom, 49) << "'FPS: n' stands on the line y = 50";
        EXPECT_GE(text.left, 10);
        EXPECT_LE(text.left, 12);
        EXPECT_GT(text.width(), 30) << "more than one character";
        EXPECT_LT(text.right, 120);
    }
}

TEST_F(Player, TitleIsPlainUntilTheFirstTickThenShowsRateAndTime) {
    // The waiting plug-in holds the player in its InitDLL, after the loader drew its frame.
    installTestPlugin("waiter.so", "cube.so");
    writeFile("data/demo.file", endlessDemo());
    PlayerProcess player(PLAYER_PATH, {"-w"});
    ASSERT_TRUE(player.waitForWindow());
    ASSERT_TRUE(waitUntil([] { return cubeCalls("InitDLL") == 1; }));
    EXPECT_EQ(player.title(), "Vantor2 Player ");
    const Image loading = player.captureScreen(800, 600);
    EXPECT_GT(loading.count(kWhite, {15, 530, 400, 562}), 0) << "the loading texts";

    writeFile("release", "");
    const std::regex ticked(R"(Vantor2 Player   \[(\d+) FPS\] Time: (\d+))");
    std::smatch parts;
    std::string title;
    ASSERT_TRUE(waitUntil([&] {
        title = player.title();
        return std::regex_match(title, parts, ticked);
    })) << title;
    EXPECT_EQ(std::stoi(parts[1]) % 2, 0) << title;
    player.signal(SIGTERM);
    EXPECT_EQ(player.waitExit(), 0);
}

TEST_F(Player, ErrorsEndWithTheirMessageAndCodeOne) {
    const std::pair<std::string, std::optional<std::string>> noDisplay{"DISPLAY", std::nullopt};
    const std::pair<std::string, std::optional<std::string>> noWayland{"WAYLAND_DISPLAY", std::nullopt};
    const std::pair<std::string, std::optional<std::string>> offscreen{"SDL_VIDEODRIVER", "offscreen"};
    const std::pair<std::string, std::optional<std::string>> noDriver{"SDL_VIDEODRIVER", std::nullopt};
    struct Case {
        const char* what;
        std::optional<std::string> demo;
        bool driverAskedFor;
        std::string message;
    };
    const Case cases[] = {
        {"missing demo file", std::nullopt, true, "data/demo.file"},
        {"malformed scene count", "T\n\n\nL\n\nabc\n", true, "data/demo.file:6:"},
        {"no display", endlessDemo(), false, "Unable to create window!\n"},
    };
    for (const Case& c : cases) {
        std::remove("data/demo.file");
        clearPluginCalls();
        if (c.demo) writeFile("data/demo.file", *c.demo);
        PlayerProcess player(PLAYER_PATH, {"-w"}, {noDisplay, noWayland, c.driverAskedFor ? offscreen : noDriver});
        EXPECT_EQ(player.waitExit(), 1) << c.what;
        EXPECT_NE(player.standardError().find(c.message), std::string::npos) << c.what << ": " << player.standardError();
        if (!c.driverAskedFor) {
            EXPECT_TRUE(readPluginCalls().empty()) << "nothing was loaded without a window";
        }
    }
}

// Asked for its usage, the player prints it and plays nothing: with no display and no demo file
// it would otherwise end in the error box.
TEST_F(Player, HelpPrintsTheUsageAndPlaysNothing) {
    for (const char* asked : {"--help", "-h"}) {
        PlayerProcess player(PLAYER_PATH, {asked}, {{"DISPLAY", std::nullopt}, {"WAYLAND_DISPLAY", std::nullopt}});
        EXPECT_EQ(player.waitExit(), 0) << asked << ": " << player.standardError();
        EXPECT_EQ(player.standardOutput().rfind("usage: vantor2-player [-w] [-fps]\n", 0), 0u) << player.standardOutput();
        EXPECT_EQ(player.standardError(), "") << asked;
    }
}

// A source edited after the demo file was built: the player says so once and plays the file it has.
TEST_F(Player, ADemoFileOlderThanItsSourceIsSaidOnceAndPlaysAsItIs) {
    writeFile("data/demo.file",
              DemoText().scene("Run", 0, 100000, {"cube frame"}).scene("End", 30, 100000, {"exit now"}, {}).text());
    writeFile("demo.toml", "");
    const timespec older[2] = {{1000000000, 0}, {1000000000, 0}};
    ASSERT_EQ(utimensat(AT_FDCWD, "data/demo.file", older, 0), 0);
    PlayerProcess player(PLAYER_PATH, {"-w"}, {{"DISPLAY", std::nullopt}, {"SDL_VIDEODRIVER", "offscreen"}});
    EXPECT_EQ(player.waitExit(), 0) << player.standardError();
    EXPECT_EQ(player.standardError(), "vantor2-player: data/demo.file is older than demo.toml: run vantor2-demo build demo.toml\n");
    EXPECT_GE(cubeCalls("ExecuteDLL", "frame,0,0"), 2);
}

// The box waits for an answer from a process of SDL's own, and SDL's signal handlers only queue
// a quit event that nobody reads meanwhile; a signal must still end the run, box and all.
TEST_F(Player, SignalsEndTheRunWhileTheErrorBoxIsShown) {
    writeFile("data/demo.file", "T\n\n\nL\n\nabc\n");
    for (int signal : {SIGTERM, SIGINT}) {
        PlayerProcess player(PLAYER_PATH, {"-w"});
        ASSERT_TRUE(waitUntil([] { return PlayerProcess::errorBox() != 0; })) << player.standardError();
        EXPECT_NE(player.standardError().find("data/demo.file:6:"), std::string::npos) << player.standardError();
        player.signal(signal);
        EXPECT_EQ(player.waitExit(), 1) << "signal " << signal;
        EXPECT_TRUE(waitUntil([] { return PlayerProcess::errorBox() == 0; }))
            << "signal " << signal << ": the box outlived the player";
        PlayerProcess::killClientOf(PlayerProcess::errorBox());
    }
}

}  // namespace
