// The real preview binary on the X display, driven by real key presses: pause, seeks and resume,
// each checked by what the recording plug-in receives and by the window's title.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "demo_text.h"
#include "player_process.h"
#include "plugin_calls.h"
#include "temp_dir.h"

namespace {

// The times the plug-in received, in order.
std::vector<int> receivedTimes() {
    std::vector<int> times;
    for (const std::string& text : textsOf("cube.so", "setTimeDLL")) times.push_back(std::stoi(text));
    return times;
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

}  // namespace
