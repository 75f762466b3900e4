// The real preview binary on the X display, driven by real key presses: pause, seeks and resume,
// each checked by what the recording plug-in receives and by the window's title; a plug-in
// rewritten with cp while it runs, a plug-in that crashes, the exit line, and Escape tapped
// while frames are slow.
#include <gtest/gtest.h>

#include <signal.h>

#include <algorithm>
#include <optional>
#include <regex>
#include <string>

#include "tests/support/fixtures/demo_text.h"
#include "tests/support/displays/gl_test_window.h"
#include "tests/support/processes/player_process.h"
#include "tests/support/fixtures/plugin_calls.h"
#include "tests/support/fixtures/temp_dir.h"

namespace {

// The times the plug-in received, in order.
std::vector<int> receivedTimes(const std::string& module = "cube.so") {
    std::vector<int> times;
    for (const std::string& text : textsOf(module, "setTimeDLL")) times.push_back(std::stoi(text));
    return times;
}

bool contains(const std::string& text, const std::string& part) { return text.find(part) != std::string::npos; }

// Presses keys in the preview's window, as xdotool's "key" does (down and up at once).
bool press(PlayerProcess& preview, const std::string& keys) {
    return runCommand("timeout 60 xdotool windowfocus --sync " + std::to_string(preview.window()) + " key " + keys) == 0;
}

// Frames go on at one time, `time` when given: `frames` more of them arrive, all at it.
bool standsStill(const std::string& module, int frames, std::optional<int> time = {}) {
    const size_t from = receivedTimes(module).size();
    if (!waitUntil([&] { return receivedTimes(module).size() >= from + static_cast<size_t>(frames); })) return false;
    const std::vector<int> all = receivedTimes(module);
    const int at = time.value_or(all[from]);
    return std::all_of(all.begin() + static_cast<long>(from), all.end(), [at](int t) { return t == at; });
}

TEST(PreviewEndToEnd, RealKeysPauseSeekAndResume) {
    TempWorkDir dir;
    installTestPlugin("recorder.so", "cube.so");
    writeFile("data/demo.file", DemoText().scene("Run", 0, 1000000, {"cube frame"}).text());
    PlayerProcess preview(PLAYER_PATH, {});  // a window, without "-w"
    ASSERT_TRUE(preview.waitForWindow()) << preview.standardError();
    ASSERT_TRUE(waitUntil([] { return receivedTimes().size() >= 3; }));
    const std::string id = std::to_string(preview.window());
    auto press = [&](const std::string& keys) {
        return runCommand("timeout 60 xdotool windowfocus --sync " + id + " key " + keys) == 0;
    };
    auto latestIs = [](int time) {
        return waitUntil([time] {
            const std::vector<int> times = receivedTimes();
            return !times.empty() && times.back() == time;
        });
    };

    ASSERT_TRUE(press("space"));
    ASSERT_TRUE(waitUntil([&] { return preview.title().find("paused") != std::string::npos; })) << preview.title();
    // Frames go on while paused, every one with the same time.
    const size_t pausedFrom = receivedTimes().size();
    ASSERT_TRUE(waitUntil([&] { return receivedTimes().size() >= pausedFrom + 5; }));
    const std::vector<int> all = receivedTimes();
    const std::vector<int> whilePaused(all.begin() + static_cast<long>(pausedFrom), all.end());
    EXPECT_EQ(std::count(whilePaused.begin(), whilePaused.end(), whilePaused.front()),
              static_cast<long>(whilePaused.size()));

    // Paused, a seek lands on its time exactly.
    ASSERT_TRUE(press("Home"));
    EXPECT_TRUE(latestIs(0));
    ASSERT_TRUE(press("Right"));
    EXPECT_TRUE(latestIs(1000));
    ASSERT_TRUE(press("shift+Right"));
    EXPECT_TRUE(latestIs(11000));

    ASSERT_TRUE(press("space"));
    EXPECT_TRUE(waitUntil([] { return receivedTimes().back() > 11000; }));
    EXPECT_TRUE(waitUntil([&] { return preview.title().find("paused") == std::string::npos; })) << preview.title();

    // Held down until the preview has ended, so that a frame sees it down however slowly frames come.
    ASSERT_EQ(runCommand("timeout 60 xdotool windowfocus --sync " + id + " keydown Escape"), 0);
    const int code = preview.waitExit();
    runCommand("xdotool keyup Escape");
    EXPECT_EQ(code, 0) << preview.standardError();
    EXPECT_EQ(preview.standardError(), "");
}

// cp truncates the loaded plug-in's file and writes the new build into it; twice, with builds
// told apart by their exports (execute_only.so has ExecuteDLL alone).
TEST(PreviewEndToEnd, APlugInCopiedOverTwiceWhileItRunsReloadsEachBuild) {
    TempWorkDir dir;
    installTestPlugin("recorder.so", "plugins/fx.so");
    writeFile("data/demo.file", DemoText().scene("Run", 0, 1000000, {"plugins/fx.so frame"}, {"plugins/fx.so"}).text());
    PlayerProcess preview(PLAYER_PATH, {});
    ASSERT_TRUE(preview.waitForWindow()) << preview.standardError();
    ASSERT_TRUE(waitUntil([] { return receivedTimes("fx.so").size() >= 3; }));

    ASSERT_EQ(runCommand("cp " + builtTestPlugin("execute_only.so") + " plugins/fx.so"), 0);
    ASSERT_TRUE(waitUntil([] { return callsOf("fx.so", "FreeDLL") == 1; })) << preview.standardError();
    const int executed = callsOf("fx.so", "ExecuteDLL");
    EXPECT_TRUE(waitUntil([&] { return callsOf("fx.so", "ExecuteDLL") >= executed + 3; })) << "the second build's calls";
    const size_t times = receivedTimes("fx.so").size();

    ASSERT_EQ(runCommand("cp " + builtTestPlugin("recorder.so") + " plugins/fx.so"), 0);
    ASSERT_TRUE(waitUntil([] { return callsOf("fx.so", "InitDLL") == 2; })) << preview.standardError();
    EXPECT_TRUE(waitUntil([&] { return receivedTimes("fx.so").size() >= times + 3; })) << "the third build's calls";
    EXPECT_EQ(callsOf("fx.so", "FreeDLL"), 1) << "the second build has no FreeDLL";

    EXPECT_FALSE(preview.hasExited()) << preview.standardError();
    ASSERT_TRUE(press(preview, "Escape"));
    EXPECT_EQ(preview.waitExit(), 0) << preview.standardError();
    EXPECT_FALSE(contains(preview.standardError(), "crashed")) << preview.standardError();
}

// A plug-in that crashes on its third call, in a demo source: the preview is back, paused at the
// time of the crash, the report (naming the source's line) in the red band at the top, the
// plug-in left out until a new build is copied over it; Escape then ends the preview and the
// process that keeps it.
TEST(PreviewEndToEnd, APlugInCrashBringsThePreviewBackPausedWhereItWasWithTheReport) {
    TempWorkDir dir;
    installTestPlugin("recorder.so", "rec.so");
    installTestPlugin("crasher.so", "crasher");
    writeFile("demo.toml", "[[scenes]]\n"
                           "blocks = [{from = \"0s\", to = \"1000s\"}]\n"
                           "[[scenes.layers]]\n"
                           "lines = [\"rec.so frame\", \"crasher null 3\"]\n");
    PlayerProcess preview(PLAYER_PATH, {"demo.toml"});
    ASSERT_TRUE(waitUntil([&] { return contains(preview.standardError(), "started again after a crash"); }))
        << preview.standardError();
    const std::string said = preview.standardError();
    EXPECT_TRUE(contains(said, "vantor2-preview: plug-in 'crasher' crashed in ExecuteDLL\n")) << said;
    EXPECT_TRUE(contains(said, ", script line at demo.toml:4:26\n")) << said;
    std::smatch crashTime;
    ASSERT_TRUE(std::regex_search(said, crashTime, std::regex("demo time (\\d+) ms"))) << said;

    ASSERT_TRUE(preview.waitForWindow()) << said;
    EXPECT_TRUE(waitUntil([&] { return contains(preview.title(), "paused"); })) << preview.title();
    EXPECT_TRUE(standsStill("rec.so", 5, std::stoi(crashTime[1]))) << "paused at the time of the crash";
    EXPECT_EQ(callsOf("crasher", "ExecuteDLL"), 0) << "the crasher records nothing; it is no recorder";
    // The red band over the top of the black frame.
    bool red = false;
    ASSERT_TRUE(waitUntil([&] {
        const Rgb at = preview.captureScreen(800, 600).at(795, 3);
        red = at.r > 80 && at.g < 30 && at.b < 30;
        return red;
    }));
    EXPECT_FALSE(preview.hasExited());

    // A mended build over the file: the plug-in loads again, and its lines come back.
    ASSERT_EQ(runCommand("cp " + builtTestPlugin("recorder.so") + " crasher"), 0);
    EXPECT_TRUE(waitUntil([] { return callsOf("crasher", "ExecuteDLL", "null 3,0,0") >= 3; })) << preview.standardError();
    EXPECT_EQ(callsOf("crasher", "InitDLL"), 1);

    ASSERT_TRUE(press(preview, "Escape"));
    EXPECT_EQ(preview.waitExit(), 0) << preview.standardError();
}

// Started on a source with a mistake, the preview opens with the mistake shown and plays the
// demo as soon as the source is mended.
TEST(PreviewEndToEnd, ASourceThatDoesNotBuildAtTheStartIsWaitedFor) {
    TempWorkDir dir;
    installTestPlugin("recorder.so", "rec.so");
    writeFile("demo.toml", "[[scenes]]\nblocks = [{from = \"0\", to = \"1000s\"}]\n");
    PlayerProcess preview(PLAYER_PATH, {"demo.toml"});
    ASSERT_TRUE(preview.waitForWindow()) << preview.standardError();
    const std::string said = preview.standardError();
    EXPECT_TRUE(contains(said, "vantor2-preview: demo.toml:2:19: expected a time with its unit")) << said;
    EXPECT_TRUE(contains(said, "(waiting for it to be mended)\n")) << said;
    bool red = false;
    ASSERT_TRUE(waitUntil([&] {
        const Rgb at = preview.captureScreen(800, 600).at(795, 3);
        red = at.r > 80 && at.g < 30 && at.b < 30;
        return red;
    })) << "the mistake stands in the red band";

    writeFile("demo.toml", "[[scenes]]\n"
                           "blocks = [{from = \"0s\", to = \"1000s\"}]\n"
                           "[[scenes.layers]]\n"
                           "lines = [\"rec.so frame\"]\n");
    EXPECT_TRUE(waitUntil([] { return callsOf("rec.so", "ExecuteDLL", "frame,0,0") >= 3; })) << preview.standardError();
    EXPECT_FALSE(preview.hasExited());
    ASSERT_TRUE(press(preview, "Escape"));
    EXPECT_EQ(preview.waitExit(), 0) << preview.standardError();
}

// A plug-in call that never returns: the watchdog brings the preview back paused, as after a
// crash, with that plug-in left out and the call named; Escape then ends it. Without a watchdog,
// SIGTERM still ends a preview stuck in the call.
TEST(PreviewEndToEnd, APlugInThatHangsIsLeftOutAfterTheWatchdogsTime) {
    TempWorkDir dir;
    installTestPlugin("recorder.so", "rec.so");
    installTestPlugin("crasher.so", "crasher");
    writeFile("data/demo.file",
              DemoText().scene("Run", 0, 100000, {"rec.so frame", "crasher hang 3"}, {"rec.so", "crasher"}).text());
    {
        PlayerProcess preview(PLAYER_PATH, {"--watchdog", "2"});
        ASSERT_TRUE(waitUntil([&] { return contains(preview.standardError(), "started again after a crash"); }))
            << preview.standardError();
        const std::string said = preview.standardError();
        EXPECT_TRUE(contains(said, "vantor2-preview: plug-in 'crasher' did not return from ExecuteDLL\n")) << said;
        EXPECT_TRUE(contains(said, "vantor2-preview:   nothing came back for 2 s\n")) << said;
        ASSERT_TRUE(preview.waitForWindow()) << said;
        EXPECT_TRUE(waitUntil([&] { return contains(preview.title(), "paused"); })) << preview.title();
        ASSERT_TRUE(press(preview, "Escape"));
        EXPECT_EQ(preview.waitExit(), 0) << preview.standardError();
    }
    clearPluginCalls();
    PlayerProcess preview(PLAYER_PATH, {"--watchdog", "0"});
    ASSERT_TRUE(waitUntil([] { return callsOf("rec.so", "ExecuteDLL", "frame,0,0") >= 2; })) << preview.standardError();
    ASSERT_TRUE(preview.waitForWindow());
    preview.signal(SIGTERM);
    EXPECT_NE(preview.waitExit(60), -1) << "stuck in the call, the preview still ends";
}

TEST(PreviewEndToEnd, TheExitLinePausesOnTheLastFrameAndSpaceGoesOn) {
    TempWorkDir dir;
    installTestPlugin("recorder.so", "cube.so");
    writeFile("data/demo.file",
              DemoText().scene("Run", 0, 1000000, {"cube frame"}).scene("End", 50, 1000000, {"exit now"}, {}).text());
    PlayerProcess preview(PLAYER_PATH, {});
    ASSERT_TRUE(preview.waitForWindow()) << preview.standardError();
    ASSERT_TRUE(waitUntil([&] { return contains(preview.title(), "paused at the exit line"); })) << preview.title();
    EXPECT_TRUE(standsStill("cube.so", 5));
    EXPECT_GE(receivedTimes().back(), 495) << "in the exit line's block (49.5 hundredths round to 50)";

    const int endedAt = receivedTimes().back();
    ASSERT_TRUE(press(preview, "space"));
    EXPECT_TRUE(waitUntil([&] { return receivedTimes().back() > endedAt + 500; })) << "it goes on past the exit line";
    EXPECT_FALSE(contains(preview.title(), "exit line"));
    preview.requestClose();  // the window's close button ends the preview and its parent
    EXPECT_EQ(preview.waitExit(), 0) << preview.standardError();
}

// Paused, with the overlay shown, and frames of 300 ms each (a loaded machine): a tap of Escape,
// pressed and released within one frame, ends the preview.
TEST(PreviewEndToEnd, EscapeTappedWhilePausedWithTheOverlayEndsThePreview) {
    TempWorkDir dir;
    installTestPlugin("recorder.so", "cube.so");
    writeFile("data/demo.file", DemoText().scene("Run", 0, 1000000, {"cube frame"}).text());
    PlayerProcess preview(PLAYER_PATH, {}, {{"RECORDER_EXECUTE_MS", "300"}});
    ASSERT_TRUE(preview.waitForWindow()) << preview.standardError();
    ASSERT_TRUE(press(preview, "space Tab"));
    ASSERT_TRUE(waitUntil([&] { return contains(preview.title(), "paused"); })) << preview.title();
    ASSERT_TRUE(press(preview, "Escape"));
    EXPECT_EQ(preview.waitExit(), 0) << preview.standardError();
}

}  // namespace
