/*
 * A demo is written from a DemoText, loaded and played against a clock the test controls, with
 * test plug-ins and a sound library that record what they are called with. The tests compare those
 * records as whole lists, so an extra, missing or reordered call fails them. Plug-ins have to be
 * installed before the demo is loaded, and the clock is set before Start, because demo time counts
 * from there. Block bounds are in units of ten of demo time, and the two numbers that end an
 * ExecuteDLL text are the scene and layer index, both from 0.
 */
#include <gtest/gtest.h>

#include "common/demo_file_error.h"
#include "tests/support/fixtures/demo_text.h"
#include "playback/demo.h"
#include "playback/load_demo.h"
#include "platform/time/tick.h"
#include "tests/support/fixtures/plugin_calls.h"
#include "tests/support/fixtures/recording_sound_library.h"
#include "tests/support/fixtures/temp_dir.h"

namespace {

using Lines = std::vector<std::string>;
using Calls = std::vector<PluginCall>;

// GoogleTest builds a new fixture for each test, so the clock, the library and the demo start
// afresh every time.
class Scheduler : public testing::Test {
protected:
    // The demo's tick: each read of the clock may move it on.
    static uint32_t readTick(const void* user) {
        // The demo hands the pointer back as const void*. Casting the const away is allowed
        // because the fixture object itself is not const.
        auto* self = static_cast<Scheduler*>(const_cast<void*>(user));
        // The old value is returned and the step applies to the next read. With step 3 and now at
        // 1007, three reads give 1007, 1010 and 1013; with step 0 the clock stands still during a
        // frame.
        const uint32_t tick = self->now;
        self->now += self->step;
        return tick;
    }

    // Reads, prepares and starts the demo as the player does, with the clock at tick 1000.
    void start(const DemoText& file) {
        // Plug-ins must be installed before this call, since loading the demo is what brings them
        // in.
        file.write();
        LoadDemo(demo);
        now = 1000;
        demo.Start();
        // Loading and preparing already called the plug-ins and perhaps the library. Dropping
        // those records leaves the test with what its own frames cause.
        clearPluginCalls();
        library.calls.clear();
    }
    // One frame at the given demo time; returns what the plug-ins received.
    Calls frame(int32_t time, bool* result = nullptr) {
        clearPluginCalls();
        // Counts from the tick 1000 that start() set, so this is only right after start(). An
        // offset set with SetTime comes on top: after SetTime(300), frame(10) can play at 310.
        now = 1000 + static_cast<uint32_t>(time);
        const bool r = demo.PlayFrame();
        if (result) *result = r;
        return readPluginCalls();
    }

    // Members are built in this order and destroyed in reverse. The demo comes last because it is
    // given the library and a callback that reads now and step, so all of these must exist before
    // it and outlive it.
    TempWorkDir dir;
    uint32_t now = 0;
    uint32_t step = 0;
    RecordingSoundLibrary library;
    TDemo demo{library, {readTick, this}};
};

TEST_F(Scheduler, LoadsPreparesAndPlaysAFrameInTheFixedOrder) {
    // The scribbler writes over every text it receives; the recorder after it must not notice.
    installTestPlugin("scribbler.so", "cube");
    installTestPlugin("recorder.so", "other");
    // Written and loaded by hand, because start() would throw away the InitDLL and preparation
    // calls that the list below begins with. No line names "other", so it gets the broadcasts but
    // no ExecuteDLL.
    DemoText{.scenes = {{"Intro", {{0, 500}}, {{{"cube 1,2"}, {"cube", "other"}}}}}}.write();
    LoadDemo(demo);
    now = 50000;
    demo.Start();
    now = 50000 + 1234;
    EXPECT_TRUE(demo.PlayFrame());
    EXPECT_EQ(demo.time(), 1234);
    EXPECT_TRUE(demo.prepared());
    EXPECT_EQ(readPluginCalls(), (Calls{
                                     {"cube", "InitDLL", ""},
                                     {"cube", "AssignController", "data/controllers.txt"},
                                     {"other", "InitDLL", ""},
                                     {"other", "AssignController", "data/controllers.txt"},
                                     {"cube", "ExecuteDLL", "1,2,0,0"},  // preparation: no time first
                                     {"cube", "setTimeDLL", "1234"},
                                     {"other", "setTimeDLL", "1234"},
                                     {"cube", "getBlockInfo", "0,5000,1234"},
                                     {"other", "getBlockInfo", "0,5000,1234"},
                                     {"cube", "ExecuteDLL", "1,2,0,0"},
                                 }));
}

// Both bounds belong to the block. The time is divided by ten and rounded, with halves going to
// the even number: 995 gives 99.5 and so 100, inside A, while 1005 gives 100.5 and also 100, still
// before B at 101. At the ends, 2505 rounds to 250 and keeps A active, and 2515 rounds to 252 and
// is past B.
TEST_F(Scheduler, ABlockIsActiveWhileTheRoundedTimeLiesWithinIt) {
    installTestPlugin("recorder.so", "fx");
    start({.scenes = {{"A", {{100, 250}}, {{{"fx a"}, {"fx"}}}}, {"B", {{101, 251}}, {{{"fx b"}}}}}});
    struct Case {
        int32_t time;
        bool a, b;
    };
    const Case cases[] = {
        {994, false, false}, {995, true, false},  {1005, true, false}, {1006, true, true},
        {2505, true, true},  {2506, false, true}, {2514, false, true}, {2515, false, false},
    };
    for (const Case& c : cases) {
        // The time is sent on each scene's turn, active or not; block information and commands
        // follow only for an active one. Scene B's layer lists no plug-in, yet its line reaches
        // fx, so the registry is shared by all scenes.
        Calls expected = {{"fx", "setTimeDLL", std::to_string(c.time)}};
        if (c.a) expected.insert(expected.end(), {{"fx", "getBlockInfo", "1000,2500," + std::to_string(c.time)},
                                                  {"fx", "ExecuteDLL", "a,0,0"}});
        expected.push_back({"fx", "setTimeDLL", std::to_string(c.time)});
        if (c.b) expected.insert(expected.end(), {{"fx", "getBlockInfo", "1010,2510," + std::to_string(c.time)},
                                                  {"fx", "ExecuteDLL", "b,1,0"}});
        EXPECT_EQ(frame(c.time), expected) << c.time;
    }
}

TEST_F(Scheduler, TheLowestOverlappingBlockIsReportedAndBoundsSaturate) {
    installTestPlugin("recorder.so", "fx");
    // At time 40 the rounded time is 4. Block 0 runs backwards and cannot contain it, while blocks
    // 1 and 2 both do, so block 1 is reported. Its end times ten does not fit in 32 bits and must
    // stop at 2147483647 instead of wrapping; T's start stops at the lower limit in the same way.
    start({.scenes = {{"S", {{200, 100}, {0, 2147483647}, {0, 100}}, {{{}, {"fx"}}}},
                      {"T", {{-2147483647 - 1, 5}}, {{{"fx 2"}}}}}});
    EXPECT_EQ(frame(40), (Calls{{"fx", "setTimeDLL", "40"},
                               {"fx", "getBlockInfo", "0,2147483647,40"},
                               {"fx", "setTimeDLL", "40"},
                               {"fx", "getBlockInfo", "-2147483648,50,40"},
                               {"fx", "ExecuteDLL", "2,1,0"}}));
}

TEST_F(Scheduler, EveryScenesTurnReadsTheClockAgain) {
    installTestPlugin("recorder.so", "fx");
    start({.scenes = {{"A", {}, {{{}, {"fx"}}}}, {"B", {{0, 1}}, {{{"fx b"}}}}, {"C", {}, {}}}});
    // Set after start(), so that loading does not move the clock. Each of the three scenes takes
    // one reading, which gives 7, 10 and 13. B's block ends at 1 and still holds 10, and the demo
    // keeps the last reading as its time.
    step = 3;
    EXPECT_EQ(frame(7), (Calls{{"fx", "setTimeDLL", "7"},
                              {"fx", "setTimeDLL", "10"},
                              {"fx", "getBlockInfo", "0,10,10"},
                              {"fx", "ExecuteDLL", "b,1,0"},
                              {"fx", "setTimeDLL", "13"}}));
    EXPECT_EQ(demo.time(), 13);
}

TEST_F(Scheduler, CommandsReachTheModuleTheirFirstWordNames) {
    installTestPlugin("recorder.so", "fx.dll");
    installTestPlugin("execute_only.so", "bare");
    // The module name ends at the first blank and must match exactly. "fx.dll" without a blank,
    // "FX.DLL x" in other case, the unknown "nobody" and the line with a leading blank therefore
    // reach nothing. Only one blank is removed, so "bare  two" arrives as " two". The execute_only
    // module gets no broadcasts, just its commands.
    start({.scenes = {{"S0", {}, {}},
                      {"S1", {{0, 10}},
                       {{{"fx.dll draw 1 2", "fx.dll", "FX.DLL x", "nobody here", " fx.dll lead", "bare  two"},
                         {"fx.dll", "bare"}},
                        {{"bare last"}}}}}});
    EXPECT_EQ(frame(0), (Calls{{"fx.dll", "setTimeDLL", "0"},
                              {"fx.dll", "setTimeDLL", "0"},
                              {"fx.dll", "getBlockInfo", "0,100,0"},
                              {"fx.dll", "ExecuteDLL", "draw 1 2,1,0"},
                              {"bare", "ExecuteDLL", " two,1,0"},
                              {"bare", "ExecuteDLL", "last,1,1"}}));
}

TEST_F(Scheduler, TheLastSceneThatRanDecidesWhetherTheDemoGoesOn) {
    installTestPlugin("recorder.so", "fx");
    struct Case {
        const char* what;
        std::vector<DemoText::Scene> scenes;
        bool result;
    };
    // An exit line gives 0 and other lines give 1, each replacing the result before it, so the
    // last line run decides. A scene that is not active leaves the result as it was, while an
    // active scene without lines sets it back to 1.
    const Case cases[] = {
        {"exit followed by a blank ends it", {{"S", {{0, 9}}, {{{"fx 1", "exit now"}, {"fx"}}}}}, false},
        {"the word is case-sensitive", {{"S", {{0, 9}}, {{{"Exit now"}, {"fx"}}}}}, true},
        {"a bare exit is no command word", {{"S", {{0, 9}}, {{{"exit"}, {"fx"}}}}}, true},
        {"a later layer's line replaces the exit",
         {{"S", {{0, 9}}, {{{"exit now"}, {"fx"}}, {{"fx 2"}}}}}, true},
        {"so does a line that names no plug-in", {{"S", {{0, 9}}, {{{"exit now", "nobody 1"}, {"fx"}}}}}, true},
        {"a later active scene goes on", {{"A", {{0, 9}}, {{{"exit now"}, {"fx"}}}}, {"B", {{0, 9}}, {{{"fx"}}}}}, true},
        {"a later inactive scene does not count",
         {{"A", {{0, 9}}, {{{"exit now"}, {"fx"}}}}, {"B", {{50, 60}}, {{{"fx 1"}}}}}, false},
        {"a scene with nothing to run goes on", {{"A", {{0, 9}}, {{{"exit now"}, {"fx"}}}}, {"B", {{0, 9}}, {}}}, true},
        {"no active scene goes on", {{"A", {{50, 60}}, {{{"exit now"}, {"fx"}}}}}, true},
    };
    for (const Case& c : cases) {
        TempWorkDir inner;
        installTestPlugin("recorder.so", "fx");
        RecordingSoundLibrary lib;
        TDemo d(lib);
        DemoText{.scenes = c.scenes}.write();
        LoadDemo(d);  // exit has no effect in the preparation
        now = 0;
        d.Start();
        EXPECT_EQ(d.PlayFrame(), c.result) << c.what;
    }
}

TEST_F(Scheduler, PreparationRunsEverySceneOnceWhateverItsBlocks) {
    installTestPlugin("recorder.so", "fx");
    // The first scene's block ends before it starts, so no frame would ever run it, but
    // preparation must. The exit line stands between two others to show that it stops neither the
    // layer nor the scenes after it.
    DemoText{.scenes = {{"Never", {{10, 5}}, {{{"fx a", "exit now", "fx b"}, {"fx"}}, {{"fx c"}}}},
                        {"Later", {{900, 1000}}, {{{"fx d"}}}}}}
        .write();
    // Loading and preparing are called separately here so that the records can be cleared between
    // them. The scene added by hand does not push the others along: the file's first scene still
    // reports index 0.
    demo.AddScene("New Scene");
    demo.LoadFromFile("data/demo.file");
    clearPluginCalls();
    demo.Prepare();
    EXPECT_EQ(readPluginCalls(), (Calls{{"fx", "ExecuteDLL", "a,0,0"},
                                        {"fx", "ExecuteDLL", "b,0,0"},
                                        {"fx", "ExecuteDLL", "c,0,1"},
                                        {"fx", "ExecuteDLL", "d,1,0"}}));
    for (const auto& scene : demo.model().Scenes)
        for (const auto& layer : scene->Layers) EXPECT_TRUE(layer->Effect.Compiled());
}

TEST_F(Scheduler, ScenesOutOfRangeOrWithoutLinesRunNothingAndGoOn) {
    installTestPlugin("recorder.so", "fx");
    start({.scenes = {{"Empty", {{0, 9}}, {{{}, {"fx"}}, {{}}}}}});
    // The demo has a single scene, so -1, 1 and the lowest int are out of range, and scene 0 has
    // layers but no lines. All four return 1, the value for going on.
    for (int32_t index : {-1, 1, 0, -2147483647 - 1}) EXPECT_EQ(demo.RunScene(index), 1) << index;
    EXPECT_EQ(readPluginCalls(), Calls{});
    // ExecuteCommand takes a line with the scene and layer index already attached. It returns 0
    // only for exit; a name without a module counts as going on.
    EXPECT_EQ(demo.ExecuteCommand("exit ,0,0"), 0);
    EXPECT_EQ(demo.ExecuteCommand("nobody 1,0,0"), 1);
}

TEST_F(Scheduler, APlugInThatWritesIntoItsTextsChangesNothingThatLaterCallsReceive) {
    // The scribbler cuts each text at its first comma and blots out the rest; it comes first in
    // the registry, so the recorder gets every broadcast after it.
    installTestPlugin("scribbler.so", "scrib");
    installTestPlugin("recorder.so", "rec");
    start({.scenes = {{"A", {{0, 100}}, {{{"scrib a much longer first text,1", "scrib b", "rec c"}, {"scrib", "rec"}},
                                         {{"scrib d"}}}},
                      {"B", {{0, 200}}, {{{"rec e", "scrib f"}}}}}});
    // The second frame must receive the same texts as the first. The compiled lines are kept from
    // frame to frame, so a plug-in that wrote into them directly would spoil the next one.
    for (int32_t time : {10, 20}) {
        const std::string t = std::to_string(time);
        EXPECT_EQ(frame(time), (Calls{{"scrib", "setTimeDLL", t},
                                      {"rec", "setTimeDLL", t},
                                      {"scrib", "getBlockInfo", "0,1000," + t},
                                      {"rec", "getBlockInfo", "0,1000," + t},
                                      {"scrib", "ExecuteDLL", "a much longer first text,1,0,0"},
                                      {"scrib", "ExecuteDLL", "b,0,0"},
                                      {"rec", "ExecuteDLL", "c,0,0"},
                                      {"scrib", "ExecuteDLL", "d,0,1"},
                                      {"scrib", "setTimeDLL", t},
                                      {"rec", "setTimeDLL", t},
                                      {"scrib", "getBlockInfo", "0,2000," + t},
                                      {"rec", "getBlockInfo", "0,2000," + t},
                                      {"rec", "ExecuteDLL", "e,1,0"},
                                      {"scrib", "ExecuteDLL", "f,1,0"}}))
            << time;
    }
}

// Compiled lines are frozen by Prepare and the registry is complete after loading, but whatever
// does change afterwards is dispatched from the next frame on, as if it had been there all along.
TEST_F(Scheduler, WhatChangesAfterPreparationReachesThePlugInsFromTheNextFrameOn) {
    installTestPlugin("recorder.so", "fx");
    installTestPlugin("recorder.so", "late");
    // "late" is installed but not listed, so its line finds no module in the first frame and is
    // passed over.
    start({.scenes = {{"S", {{0, 100}}, {{{"fx 1", "late 2", "exit now"}, {"fx"}}}}}});
    bool goesOn = true;
    EXPECT_EQ(frame(10, &goesOn), (Calls{{"fx", "setTimeDLL", "10"}, {"fx", "getBlockInfo", "0,1000,10"}, {"fx", "ExecuteDLL", "1,0,0"}}));
    EXPECT_FALSE(goesOn);

    // A module registered after preparation gets the lines that name it, and the broadcasts.
    demo.editPlugins().Add("late");
    EXPECT_EQ(frame(20, &goesOn), (Calls{{"fx", "setTimeDLL", "20"},
                                         {"late", "setTimeDLL", "20"},
                                         {"fx", "getBlockInfo", "0,1000,20"},
                                         {"late", "getBlockInfo", "0,1000,20"},
                                         {"fx", "ExecuteDLL", "1,0,0"},
                                         {"late", "ExecuteDLL", "2,0,0"}}));
    EXPECT_FALSE(goesOn);

    // A line added to the compiled lines themselves is dispatched, and now ends the layer.
    demo.editModel().Scenes[0]->Layers[0]->Effect.CompiledStack.Add("late 3");
    // A block's bound that changes shows in the next block information.
    demo.editModel().Scenes[0]->Blocks[0].BlockEnd = 150;
    // A layer added after preparation is compiled whenever it runs, since nothing marks it.
    demo.editModel().Scenes[0]->AddLayer("Added");
    TFX& added = demo.editModel().Scenes[0]->Layers[1]->Effect;
    // The variable is filled in when the layer is compiled: "fx v[0]" becomes "fx 4" and reaches
    // the plug-in as "4,0,1".
    added.Variables.append({.Name = "v", .Values = {"4"}});
    added.MainStack.Add("fx v[0]");
    added.MainStack.Add("exit v[0]");
    // So is the layer of a scene added after preparation.
    demo.AddScene("T");
    demo.editModel().Scenes[1]->AddBlock(0, 100);
    demo.editModel().Scenes[1]->Layers[0]->Effect.MainStack.Add("late 5");
    // Two frames, because the added layers are compiled again on each run. Lines piling up from
    // one run to the next would show as extra calls at 40.
    for (int32_t time : {30, 40}) {
        const std::string t = std::to_string(time);
        EXPECT_EQ(frame(time, &goesOn), (Calls{{"fx", "setTimeDLL", t},
                                               {"late", "setTimeDLL", t},
                                               {"fx", "getBlockInfo", "0,1500," + t},
                                               {"late", "getBlockInfo", "0,1500," + t},
                                               {"fx", "ExecuteDLL", "1,0,0"},
                                               {"late", "ExecuteDLL", "2,0,0"},
                                               {"late", "ExecuteDLL", "3,0,0"},
                                               {"fx", "ExecuteDLL", "4,0,1"},
                                               {"fx", "setTimeDLL", t},
                                               {"late", "setTimeDLL", t},
                                               {"fx", "getBlockInfo", "0,1000," + t},
                                               {"late", "getBlockInfo", "0,1000," + t},
                                               {"late", "ExecuteDLL", "5,1,0"}}))
            << time;
        // Scene 0 now ends with an exit, but T runs after it and ends with a plug-in line, so the
        // frame as a whole goes on.
        EXPECT_TRUE(goesOn);
        EXPECT_EQ(demo.RunScene(0), 0) << "the added layer ends with an exit";
        clearPluginCalls();
    }
}

TEST_F(Scheduler, TheFirstFrameStartsTheDemoMusicOnce) {
    // start() clears the library's records, so the calls made for the loading music are not in the
    // list below. The second frame must add nothing to it.
    start({.music = "music.ogg", .loadingMusic = "loading.xm"});
    frame(10);
    frame(20);
    // Started and set to 0; the seek is skipped because the stream already plays.
    EXPECT_EQ(library.calls, (std::vector<std::string>{"setPaused(-3,false)", "streamPlay(-1,2)"}));
    EXPECT_EQ(demo.time(), 20) << "the offset set to 0";
}

TEST_F(Scheduler, LoadingMusicWithoutDemoMusicPlaysOnUntouched) {
    start({.loadingMusic = "loading.xm"});
    // The offset has to survive the frame: 300 plus 10 gives 310. Without any music the same steps
    // give 10, as the next test shows.
    demo.SetTime(300);
    frame(10);
    EXPECT_EQ(library.calls, std::vector<std::string>{});
    EXPECT_EQ(demo.time(), 310) << "the offset kept";
}

TEST_F(Scheduler, WithoutMusicEveryFrameResetsTheOffsetAndNothingElse) {
    start({});
    demo.SetTime(300);
    frame(10);
    EXPECT_EQ(demo.time(), 10) << "the offset back at 0";
    // Set a second time, to show that every frame puts the offset back and not just the first.
    demo.SetTime(300);
    frame(20);
    EXPECT_EQ(demo.time(), 20) << "the offset back at 0";
    EXPECT_EQ(library.calls, std::vector<std::string>{});
}

TEST_F(Scheduler, AnEffectThatGrowsWithoutBoundEndsPreparationWithADemoFileError) {
    // Scene 1's only layer: 40 variables, each value naming the next one twice, and one line
    // naming the first: filled in, the line would be 2^40 times as long.
    DemoText::Layer greedy{.script = {"v0[0]"}};
    // v0 holds "v1[0]v1[0]", v1 holds "v2[0]v2[0]", and so on up to v39. The length doubles at
    // each level, so eighteen levels of six-character names already make 1572864 bytes, over the
    // limit of 1048576. The error must come while the line grows, not after it is complete.
    for (int i = 0; i < 40; ++i) {
        const std::string next = "v" + std::to_string(i + 1) + "[0]";
        greedy.variables.push_back({"v" + std::to_string(i), {next + next}});
    }
    // The harmless scene in front makes the failing one number 1, so the message has to carry the
    // real index.
    DemoText{.scenes = {{.name = "Fine"}, {.name = "Greedy", .layers = {greedy}}}}.write();
    try {
        LoadDemo(demo);
        // Reached only if loading returns normally. Without it the test would pass when nothing is
        // thrown.
        ADD_FAILURE() << "no error";
    } catch (const DemoFileError& e) {
        EXPECT_STREQ(e.what(), "data/demo.file: scene 1, layer 0: its variables, filled in, make a script line longer "
                               "than 1048576 bytes");
    }
}

}  // namespace
