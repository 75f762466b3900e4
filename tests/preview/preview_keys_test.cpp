// The preview's keys, scripted frame by frame over a wall tick the test steps: what time the
// plug-ins receive after each key, and that without keys the preview plays as the player does.
#include <gtest/gtest.h>

#include "playback/load_demo.h"
#include "platform/time/tick.h"
#include "tests/preview/preview_fixture.h"

namespace {

using namespace preview_keys;

// Sets the scenes and leaves the demo's other fields at their defaults. Scenes with several layers
// pass through here too.
DemoText oneLayer(std::vector<DemoText::Scene> scenes) {
    DemoText demo;
    demo.scenes = std::move(scenes);
    return demo;
}

// The time received in each frame, in milliseconds; a frame in which no setTimeDLL call arrived
// gives -1.
std::vector<int32_t> times(const std::vector<FrameSeen>& frames) {
    std::vector<int32_t> result;
    for (const FrameSeen& frame : frames) result.push_back(frame.time);
    return result;
}

// Its line reaches the plug-in as "a,0,0", the text the tests look for in executed.
const DemoText::Layer kRecorded{.script = {"rec.so a"}, .plugins = {"rec.so"}};

TEST(PreviewKeys, PauseHoldsTheTimePlugInsReceiveWhileTheyKeepDrawing) {
    PreviewFixture f;
    f.start(oneLayer({{.blocks = {{0, 1000}}, .layers = {kRecorded}}}));
    const std::vector<FrameSeen> seen =
        f.play({{}, {}, {.keys = {kSpace}}, {}, {}, {.keys = {kSpace}}, {}});
    EXPECT_EQ(times(seen), (std::vector<int32_t>{100, 200, 200, 200, 200, 300, 400}));
    for (const FrameSeen& frame : seen) EXPECT_EQ(frame.executed, std::vector<std::string>{"a,0,0"});
    EXPECT_FALSE(f.session->paused());
}

// The exit line's scene starts at 0.3 s.
TEST(PreviewKeys, TheExitLinePausesOnItsFrameOnceEachTimeTheTimeReachesIt) {
    PreviewFixture f;
    f.start(oneLayer({{.blocks = {{0, 1000}}, .layers = {kRecorded}},
                      {.blocks = {{30, 1000}}, .layers = {{.script = {"exit now"}}}}}));
    std::vector<FrameSeen> seen = f.play(5);
    EXPECT_EQ(times(seen), (std::vector<int32_t>{100, 200, 300, 300, 300})) << "paused on the exit line's frame";
    EXPECT_TRUE(f.session->paused());
    EXPECT_TRUE(f.session->atExitLine());

    seen = f.play({{.keys = {kSpace}}, {}});
    EXPECT_EQ(times(seen), (std::vector<int32_t>{400, 500})) << "Space goes on past it";
    EXPECT_FALSE(f.session->atExitLine());

    seen = f.play({{.keys = {kHome}}, {}, {}, {}, {}});  // playing from 0: the first frame is 100 ms on
    EXPECT_EQ(times(seen), (std::vector<int32_t>{100, 200, 300, 300, 300})) << "back before it, it pauses there again";
    EXPECT_TRUE(f.session->atExitLine());
}

// Blocks start at 0 s, 12 s and 25 s (hundredths in the file).
const DemoText kBlocks = oneLayer({{.blocks = {{0, 1000}, {2500, 3000}}, .layers = {kRecorded}},
                                   {.blocks = {{1200, 2000}, {1500, 1400}}, .layers = {kRecorded}}});

// One seek: the keys are pressed in order at time from, and the next frame must show time to. Both
// are in milliseconds, while the blocks above are in hundredths of a second.
struct SeekCase {
    const char* what;
    int32_t from;
    std::vector<uint32_t> keys;
    bool shift;
    int32_t to;
};

TEST(PreviewKeys, SeeksReachTheirTimesInTheNextFrame) {
    const SeekCase cases[] = {
        {"right", 5000, {kRight}, false, 6000},
        {"shift right", 5000, {kRight}, true, 15000},
        {"left", 5000, {kLeft}, false, 4000},
        {"shift left stops at 0", 5000, {kLeft}, true, 0},
        {"home", 5000, {kHome}, false, 0},
        {"next block start", 5000, {kPageDown}, false, 12000},
        {"next, and the one after", 5000, {kPageDown, kPageDown}, false, 25000},
        {"no start after the last", 26000, {kPageDown}, false, 26000},
        {"previous block start", 13000, {kPageUp}, false, 12000},
        {"just past a start, the one before", 12100, {kPageUp}, false, 0},
        {"previous from the end", 40000, {kPageUp, kPageUp}, false, 12000},
    };
    for (const SeekCase& c : cases) {
        SCOPED_TRACE(c.what);
        PreviewFixture f;
        f.start(kBlocks);
        f.session->setPaused(true);
        f.session->seekTo(c.from);
        EXPECT_EQ(f.play({{.keys = c.keys, .shift = c.shift}})[0].time, c.to);
    }
}

TEST(PreviewKeys, ASeekWhilePlayingShowsInTheNextFrameAndTimeGoesOnFromThere) {
    PreviewFixture f;
    f.start(kBlocks);
    const std::vector<FrameSeen> seen = f.play({{}, {}, {.keys = {kRight}, .afterMs = 0}, {}, {.keys = {kHome}, .afterMs = 16}});
    // Right adds 1000 to 200 with no wall time passing, giving 1200, and the next frame adds 100.
    // Home sets 0 and its own frame then adds 16.
    EXPECT_EQ(times(seen), (std::vector<int32_t>{100, 200, 1200, 1300, 16}));
}

TEST(PreviewKeys, TheLoopReturnsToTheStartOfTheBlockAfterItsLastMoment) {
    PreviewFixture f;
    // Scene 0 is active from 0 to 10 s, scene 1 from 2 to 3 s.
    f.start(oneLayer({{.blocks = {{0, 1000}}, .layers = {kRecorded}}, {.blocks = {{200, 300}}, .layers = {kRecorded}}}));
    f.session->seekTo(2400);
    // By default L loops the last scene active at the time: the second.
    std::vector<FrameSeen> seen = f.play({{.keys = {kLoop}, .afterMs = 0}, {.afterMs = 250}, {.afterMs = 250},
                                          {.afterMs = 250}, {.afterMs = 250}, {.afterMs = 250}});
    EXPECT_EQ(times(seen), (std::vector<int32_t>{2400, 2650, 2900, 2000, 2250, 2500}));
    EXPECT_EQ(f.session->loopRange().scene, 1);
    // 3.00 s is still the block's (its end is included); 3.01 s is past it.
    seen = f.play({{.afterMs = 500}, {.afterMs = 10}, {.afterMs = 10}});
    EXPECT_EQ(times(seen), (std::vector<int32_t>{3000, 2000, 2010}));

    // L again ends the loop.
    seen = f.play({{.keys = {kLoop}, .afterMs = 1000}, {.afterMs = 1000}});
    EXPECT_EQ(times(seen), (std::vector<int32_t>{3010, 4010}));
    EXPECT_FALSE(f.session->loopRange().on);

    // With scene 0 chosen, its block loops: back to 0 after 10 s.
    seen = f.play({{.keys = {'0', kLoop}, .afterMs = 0}, {.afterMs = 6000}, {.afterMs = 100}});
    EXPECT_EQ(times(seen), (std::vector<int32_t>{4010, 0, 100}));
    EXPECT_EQ(f.session->loopRange().scene, 0);
}

TEST(PreviewKeys, LoopingWhereTheChosenSceneHasNoBlockDoesNothing) {
    PreviewFixture f;
    f.start(oneLayer({{.blocks = {{0, 1000}}, .layers = {kRecorded}}, {.blocks = {{200, 300}}, .layers = {kRecorded}}}));
    const std::vector<FrameSeen> seen = f.play({{.keys = {'1', kLoop}, .afterMs = 500}, {.afterMs = 100}});
    EXPECT_FALSE(f.session->loopRange().on);
    EXPECT_EQ(times(seen), (std::vector<int32_t>{500, 600}));
}

// Digits choose scenes 0 to 9, numbered as everywhere else; [ and ] step to the scene before and
// after the chosen one (or the one L would loop now), so scenes past 9 can be looped too.
TEST(PreviewKeys, DigitsAndBracketsChooseEveryScene) {
    PreviewFixture f;
    std::vector<DemoText::Scene> scenes;
    for (int i = 0; i < 12; ++i) scenes.push_back({.blocks = {{i * 100, i * 100 + 50}}, .layers = {kRecorded}});
    f.start(oneLayer(scenes));
    const struct {
        std::vector<uint32_t> keys;
        int32_t chosen;
    } rows[] = {
        {{'0'}, 0},
        {{'9'}, 9},
        {{'9', kNextScene, kNextScene}, 11},
        {{'9', kNextScene, kNextScene, kNextScene}, 11},  // no scene 12
        {{'1', kPreviousScene, kPreviousScene}, 0},
    };
    for (const auto& row : rows) {
        for (uint32_t key : row.keys) f.session->key(key, false);
        EXPECT_EQ(f.session->chosenScene(), row.chosen);
    }
    // Scene 11, chosen by its number past 9, is the one L loops: its block from 11 s to 11.5 s.
    f.session->seekTo(11200);
    const std::vector<FrameSeen> seen = f.play({{.keys = {'9', kNextScene, kNextScene, kLoop}, .afterMs = 0}, {.afterMs = 400}});
    EXPECT_EQ(f.session->loopRange().scene, 11);
    EXPECT_EQ(times(seen), (std::vector<int32_t>{11200, 11000}));
}

// With no key pressed the preview's frames make the player's calls, loading included.
TEST(PreviewKeys, WithoutKeysThePlugInsReceiveWhatThePlayerSends) {
    const DemoText demo = oneLayer({
        {.blocks = {{0, 50}, {80, 120}}, .layers = {{.script = {"rec.so a", "two.so b"}, .plugins = {"rec.so", "two.so"}}}},
        {.blocks = {{30, 100}}, .layers = {{.script = {"two.so c"}, .plugins = {"two.so"}}, {.script = {"rec.so d"}}}},
    });
    auto playAsThePlayer = [&](PreviewFixture& f) {
        writeFile("data/demo.file", demo.text());
        TDemo player(f.library, tickOf(f.wall));  // the wall tick the preview reads
        LoadDemo(player);
        player.Start();
        for (int frame = 0; frame < 15; ++frame) {
            f.wall += 97;
            player.PlayFrame();
        }
    };
    std::vector<PluginCall> byThePlayer;
    {
        PreviewFixture f;
        installTestPlugin("recorder.so", "rec.so");
        installTestPlugin("recorder.so", "two.so");
        playAsThePlayer(f);
        byThePlayer = readPluginCalls();
    }
    PreviewFixture f;
    f.start(demo, {"rec.so", "two.so"}, true);
    std::vector<PluginCall> byThePreview = readPluginCalls();
    for (const FrameSeen& frame : f.play(15, 97))
        byThePreview.insert(byThePreview.end(), frame.calls.begin(), frame.calls.end());
    ASSERT_GT(byThePlayer.size(), 60u);
    EXPECT_EQ(byThePreview, byThePlayer);
}

}  // namespace
