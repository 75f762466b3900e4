#include <gtest/gtest.h>

#include "tests/support/fixtures/demo_text.h"
#include "playback/demo.h"
#include "playback/load_demo.h"
#include "tests/support/fixtures/plugin_calls.h"
#include "platform/time/tick.h"
#include "model/demo_time.h"
#include "tests/support/fixtures/recording_sound_library.h"
#include "tests/support/fixtures/temp_dir.h"

namespace {

TEST(DemoTime, MillisecondsRoundToHundredthsWithTiesToEven) {
    const std::pair<int32_t, int32_t> cases[] = {
        {0, 0},       {4, 0},       {5, 0},       {6, 1},       {15, 2},      {25, 2},
        {35, 4},      {994, 99},    {995, 100},   {1005, 100},  {1006, 101},  {2505, 250},
        {2506, 251},  {2514, 251},  {2515, 252},  {-4, 0},      {-5, 0},      {-6, -1},
        {-15, -2},    {-25, -2},    {-995, -100}, {2147483647, 214748365},    {-2147483647 - 1, -214748365},
    };
    for (const auto& [ms, hundredths] : cases) EXPECT_EQ(HundredthsFromMilliseconds(ms), hundredths) << ms;
}

TEST(DemoTime, BlockBoundsAreSentInMillisecondsSaturatedAtTheLimits) {
    const std::pair<int32_t, int32_t> cases[] = {
        {0, 0}, {250, 2500}, {-7, -70}, {214748364, 2147483640}, {214748365, 2147483647},
        {2147483647, 2147483647}, {-214748364, -2147483640}, {-214748365, -2147483647 - 1},
        {-2147483647 - 1, -2147483647 - 1},
    };
    for (const auto& [hundredths, ms] : cases) EXPECT_EQ(BlockBoundToMilliseconds(hundredths), ms) << hundredths;
}

// A demo loaded as the player loads it, on a tick the test sets, whose one scene is active at
// every time: the time a frame shows is what the recording plug-in is sent.
class DemoClock : public testing::Test {
protected:
    DemoClock() {
        installTestPlugin("recorder.so", "rec.so");
    }

    void load(const std::string& music = "") {
        DemoText{.music = music}.scene("Always", -2147483647 - 1, 2147483647, {"rec.so a"}, {"rec.so"}).write();
        LoadDemo(demo);
        library.calls.clear();
    }
    // Plays one frame; the time the plug-in is sent in it.
    std::string frameTime() {
        clearPluginCalls();
        demo.PlayFrame();
        const std::vector<std::string> times = textsOf("rec.so", "setTimeDLL");
        return times.size() == 1 ? times[0] : "sent " + std::to_string(times.size()) + " times";
    }

    TempWorkDir dir;
    uint32_t now = 0;
    RecordingSoundLibrary library;
    TDemo demo{library, tickOf(now)};
};

TEST_F(DemoClock, StandsStillUntilStartedThenFollowsTheTickAcrossItsWrap) {
    load();
    now = 5000;
    EXPECT_EQ(frameTime(), "0");

    now = 0xFFFFFF00u;
    demo.Start();
    now = 0x100u;  // the tick wrapped
    EXPECT_EQ(frameTime(), "512");
}

TEST_F(DemoClock, AnOffsetShiftsTheTimeWithoutRestartingTheClock) {
    load("music.ogg");  // with music playing, frames leave the time set alone
    now = 1000;
    demo.Start();
    EXPECT_EQ(frameTime(), "0");
    now = 1300;
    demo.SetTime(-500);
    EXPECT_EQ(frameTime(), "-200");

    demo.SetTime(2147483647);  // the sum wraps as a 32-bit time does
    EXPECT_EQ(frameTime(), std::to_string(-2147483647 - 1 + 299));
}

TEST_F(DemoClock, ADemoGivenATickOfItsOwnReadsThatTickAloneAndAnswersForIt) {
    uint32_t ownTick = 40000;
    TDemo stepped(library, {[](const void* user) { return *static_cast<const uint32_t*>(user); }, &ownTick});
    now = 1000;
    stepped.Start();
    demo.Start();
    now = 9000;  // the wall tick moves: the other demo follows it, this one does not
    stepped.UpdateTime();
    demo.UpdateTime();
    EXPECT_EQ(stepped.time(), 0);
    EXPECT_EQ(demo.time(), 8000);
    ownTick = 40250;
    stepped.UpdateTime();
    EXPECT_EQ(stepped.time(), 250);

    // What a program that moves its own tick asks: where a time lies, across the wrap too.
    stepped.SetTime(-100);
    EXPECT_EQ(stepped.timeAtTick(40600), 500);
    EXPECT_EQ(stepped.tickAtTime(500), 40600u);
    ownTick = stepped.tickAtTime(-50000);
    stepped.UpdateTime();
    EXPECT_EQ(stepped.time(), -50000);
}

TEST_F(DemoClock, SettingTheTimeSeeksTheMusicOnlyWhenMusicIsLoaded) {
    load();
    demo.Start();
    demo.SetTime(700);
    EXPECT_EQ(library.calls, std::vector<std::string>{});
}

TEST_F(DemoClock, SettingTheTimeSeeksLoadedMusicBeforeItPlays) {
    load("music.ogg");
    demo.SetTime(700);
    EXPECT_EQ(library.calls, std::vector<std::string>{"streamSetTime(1,700)"});
}

}  // namespace
