// The demo's end time, worked out from the model, against the player's own frames.
#include <gtest/gtest.h>

#include <optional>

#include "tests/support/fixtures/demo_text.h"
#include "playback/demo.h"
#include "model/demo_end.h"
#include "model/demo_time.h"
#include "playback/load_demo.h"
#include "platform/time/tick.h"
#include "tests/support/fixtures/recording_sound_library.h"
#include "tests/support/fixtures/temp_dir.h"

namespace {

// Compares the computed range with a brute-force one. A block of {1, 1} holds 6 to 14 ms, because
// 5 and 15 are ties that go to the even neighbours 0 and 2.
TEST(DemoEnd, ABlocksMillisecondsAreThoseWhoseRoundedHundredthLiesWithinIt) {
    // Every small pair of bounds, against the scheduler's own rounding tried at every millisecond.
    for (int32_t start = -6; start <= 12; ++start)
        for (int32_t end = -6; end <= 12; ++end) {
            // Both stay empty when no millisecond rounds into the pair, as with an end before the
            // start; the function must then return no range either.
            std::optional<int32_t> first, last;
            // The scan starts at 0, so a block's part before the demo's start is cut off. 200 is
            // far enough: the highest bound, 12, ends at 125 ms.
            for (int32_t t = 0; t <= 200; ++t) {
                const int32_t h = HundredthsFromMilliseconds(t);
                if (start <= h && h <= end) {
                    if (!first) first = t;
                    last = t;
                }
            }
            const auto range = BlockActiveMilliseconds({start, end});
            ASSERT_EQ(range.has_value(), first.has_value()) << start << ".." << end;
            if (range) {
                EXPECT_EQ(range->first, *first) << start << ".." << end;
                EXPECT_EQ(range->last, *last) << start << ".." << end;
            }
        }
    // At the ends of the 32-bit clock.
    const auto whole = BlockActiveMilliseconds({INT32_MIN, INT32_MAX});
    ASSERT_TRUE(whole);
    EXPECT_EQ(whole->first, 0);
    EXPECT_EQ(whole->last, INT32_MAX);
    // The clock's last millisecond, 2147483647, rounds to 214748365, so this block still has a
    // moment to be active. Its first is 2147483646, since 2147483645 is a tie that goes to the
    // even 214748364.
    const auto late = BlockActiveMilliseconds({214748365, INT32_MAX});
    ASSERT_TRUE(late);
    EXPECT_EQ(HundredthsFromMilliseconds(late->first), 214748365);
    EXPECT_EQ(HundredthsFromMilliseconds(late->first - 1), 214748364);
    EXPECT_FALSE(BlockActiveMilliseconds({214748366, INT32_MAX}));  // later than the clock can go
}

// The word must start the line, in lower case, with a blank behind it; nothing needs to follow
// that blank.
TEST(DemoEnd, AScenesLastLineDecidesAndOnlyExitWithABlankEnds) {
    EXPECT_TRUE(LineExitsDemo("exit "));
    EXPECT_TRUE(LineExitsDemo("exit now"));
    EXPECT_FALSE(LineExitsDemo("exit"));  // played as "exit,S,K"
    EXPECT_FALSE(LineExitsDemo("EXIT now"));
    EXPECT_FALSE(LineExitsDemo(" exit now"));
}

// Each demo is played by TDemo on a clock stepped one millisecond per frame; the first frame that
// returns false is where DemoEndMs must say the demo ends.
struct EndCase {
    const char* name;
    // Lowest first: a scene later in the list hides the earlier ones while one of its blocks is
    // active.
    std::vector<DemoText::Scene> scenes;
    // In milliseconds from the start; empty when the demo never stops by itself.
    std::optional<int32_t> end;
};

DemoText::Layer lines(std::vector<std::string> script) { return {.script = std::move(script)}; }
// The trailing blank is what makes this line end the demo.
const DemoText::Layer kExit = lines({"exit "});
const DemoText::Layer kOther = lines({"cube 1"});

// Bounds are in hundredths and ends in milliseconds, so the rounding shows. Start 100 gives 995, a
// tie going up to the even 100, but start 101 gives 1006, as 1005 ties down to 100. A hiding block
// that ends at 101 covers up to 1014, which frees the exit at 1015. With hiding blocks {0, 50} and
// {60, 120}, the exit shows in the gap, at 506.
const EndCase kEndCases[] = {
    {"an exit scene alone", {{.blocks = {{100, 200}}, .layers = {kExit}}}, 995},
    {"an odd start", {{.blocks = {{101, 200}}, .layers = {kExit}}}, 1006},
    {"a higher scene hides the exit until it ends",
     {{.blocks = {{0, 300}}, .layers = {kExit}}, {.blocks = {{0, 101}}, .layers = {kOther}}}, 1015},
    {"the later of two blocks of a higher scene",
     {{.blocks = {{0, 400}}, .layers = {kExit}}, {.blocks = {{0, 50}, {60, 120}}, .layers = {kOther}}}, 506},
    {"a higher scene with no lines hides it too",
     {{.blocks = {{0, 300}}, .layers = {kExit}}, {.blocks = {{0, 100}}, .layers = {lines({})}}}, 1006},
    {"the last layer with lines decides", {{.blocks = {{50, 60}}, .layers = {kExit, lines({})}}}, 495},
    {"a line after the exit", {{.blocks = {{50, 60}}, .layers = {lines({"exit ", "cube 1"})}}}, std::nullopt},
    {"a bare exit", {{.blocks = {{50, 60}}, .layers = {lines({"exit"})}}}, std::nullopt},
    {"a block that ends before it starts", {{.blocks = {{60, 50}}, .layers = {kExit}}}, std::nullopt},
    {"covered all the time", {{.blocks = {{0, 200}}, .layers = {kExit}}, {.blocks = {{0, 300}}, .layers = {kOther}}}, std::nullopt},
    {"a block from before the start", {{.blocks = {{-50, 20}}, .layers = {kExit}}}, 0},
    {"no scene", {}, std::nullopt},
};

class DemoEndAgainstPlayback : public testing::TestWithParam<EndCase> {
protected:

    TempWorkDir dir;
    // Starts away from zero, so that a demo time taken straight from the tick would give wrong
    // ends.
    uint32_t now = 1000;
};

TEST_P(DemoEndAgainstPlayback, TheEndIsTheFirstFrameThatStopsTheDemo) {
    DemoText text;
    text.scenes = GetParam().scenes;
    writeFile("data/demo.file", text.text());
    RecordingSoundLibrary library;
    TDemo demo(library, tickOf(now));
    LoadDemo(demo);
    demo.Start();
    std::optional<int32_t> stopped;
    // 5000 ms lies past each block in the table, the longest of which ends at 4005 ms, so a demo
    // still running then has no end.
    for (int32_t t = 0; t <= 5000 && !stopped; ++t) {
        now = 1000 + static_cast<uint32_t>(t);
        if (!demo.PlayFrame()) stopped = t;
    }
    EXPECT_EQ(stopped, GetParam().end);
    EXPECT_EQ(DemoEndMs(demo.model()), GetParam().end);
    // As the inspector asks it, with each scene's answer found while compiling; a list that is
    // not one for each scene is not trusted.
    std::vector<bool> sceneEnds;
    for (const auto& scene : demo.model().Scenes) sceneEnds.push_back(SceneEndsDemo(*scene));
    EXPECT_EQ(DemoEndMs(demo.model(), sceneEnds), GetParam().end);
    // One entry too many, all true: if this list were used, the bare exit would get an end.
    EXPECT_EQ(DemoEndMs(demo.model(), std::vector<bool>(sceneEnds.size() + 1, true)), GetParam().end);
}

INSTANTIATE_TEST_SUITE_P(Demos, DemoEndAgainstPlayback, testing::ValuesIn(kEndCases),
                         [](const testing::TestParamInfo<EndCase>& param) {
                             // GoogleTest allows only letters, digits and underscores in a
                             // parameter's name, so "an odd start" becomes "an_odd_start". The
                             // names must still differ after that.
                             std::string name = param.param.name;
                             for (char& c : name)
                                 if (!isalnum(static_cast<unsigned char>(c))) c = '_';
                             return name;
                         });

}  // namespace
