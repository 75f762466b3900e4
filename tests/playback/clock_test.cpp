#include <gtest/gtest.h>

#include "playback/demo.h"
#include "platform/tick.h"
#include "playback/playback.h"
#include "recording_sound_library.h"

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

class DemoClock : public testing::Test {
protected:
    DemoClock() { SetTickSource([](void* user) { return *static_cast<uint32_t*>(user); }, &now); }
    ~DemoClock() override { SetTickSource(nullptr, nullptr); }

    uint32_t now = 0;
    RecordingSoundLibrary library;
    TDemo demo{library};
};

TEST_F(DemoClock, StandsStillUntilStartedThenFollowsTheTickAcrossItsWrap) {
    now = 5000;
    demo.UpdateTime();
    EXPECT_EQ(demo.Time(), 0);
    EXPECT_FALSE(demo.ClockRunning());

    now = 0xFFFFFF00u;
    demo.Start();
    EXPECT_TRUE(demo.ClockRunning());
    now = 0x100u;  // the tick wrapped
    demo.UpdateTime();
    EXPECT_EQ(demo.Time(), 512);
}

TEST_F(DemoClock, AnOffsetShiftsTheTimeWithoutRestartingTheClock) {
    now = 1000;
    demo.Start();
    now = 1300;
    demo.SetTime(-500);
    demo.UpdateTime();
    EXPECT_EQ(demo.Time(), -200);

    demo.SetTime(2147483647);  // the sum wraps as a 32-bit time does
    demo.UpdateTime();
    EXPECT_EQ(demo.Time(), -2147483647 - 1 + 299);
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
    EXPECT_EQ(stepped.Time(), 0);
    EXPECT_EQ(demo.Time(), 8000);
    ownTick = 40250;
    stepped.UpdateTime();
    EXPECT_EQ(stepped.Time(), 250);

    // What a program that moves its own tick asks: where a time lies, across the wrap too.
    stepped.SetTime(-100);
    EXPECT_EQ(stepped.TimeAtTick(40600), 500);
    EXPECT_EQ(stepped.TickAtTime(500), 40600u);
    ownTick = stepped.TickAtTime(-50000);
    stepped.UpdateTime();
    EXPECT_EQ(stepped.Time(), -50000);
}

TEST_F(DemoClock, SettingTheTimeSeeksTheMusicOnlyWhenMusicIsLoaded) {
    demo.SetTime(700);
    EXPECT_TRUE(library.calls.empty());
    demo.Sound.Load("music.ogg");
    library.calls.clear();
    demo.SetTime(700);
    EXPECT_EQ(library.calls, std::vector<std::string>{"streamSetTime(1,700)"});
}

}  // namespace
