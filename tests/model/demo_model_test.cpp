#include "playback/demo.h"

#include <gtest/gtest.h>

#include "platform/tick.h"
#include "recording_sound_library.h"

namespace {

void expectEmptyEffect(const TFX& fx) {
    EXPECT_EQ(fx.Variables.Count(), 0);
    EXPECT_EQ(fx.Variables.Variables.size(), 1u);  // the spare alone
    for (const TStringCollection* list : {&fx.MainStack, &fx.LoadingStack, &fx.CompiledStack, &fx.Plugins,
                                          &fx.CompiledLoadingStack})
        EXPECT_EQ(list->Count(), 0);
    EXPECT_FALSE(fx.Compiled());
    EXPECT_EQ(fx.Name, "");
}

TEST(DemoModel, ANewDemoStartsWithOneSceneAndOneEmptyLayer) {
    RecordingSoundLibrary library;
    TDemo demo(library);
    EXPECT_EQ(demo.SceneCount(), 0);
    demo.AddScene("New Scene");
    ASSERT_EQ(demo.SceneCount(), 1);
    const TDemoScene& scene = *demo.Model.Scenes[0];
    EXPECT_EQ(scene.Name, "New Scene");
    EXPECT_EQ(scene.BlockCount(), 0);
    ASSERT_EQ(scene.LayerCount(), 1);
    EXPECT_EQ(scene.Layers[0]->Name, "New Layer");
    expectEmptyEffect(scene.Layers[0]->Effect);
    EXPECT_FALSE(demo.HasRenderer);
    EXPECT_FALSE(demo.ClockRunning());
    EXPECT_EQ(demo.PluginRegistry.ModuleCount(), 0);
    EXPECT_FALSE(demo.Sound.Loaded());
    EXPECT_EQ(library.calls.size(), 0u);
}

TEST(DemoModel, EveryLayerOwnsItsOwnEffect) {
    RecordingSoundLibrary library;
    TDemo demo(library);
    demo.AddScene("New Scene");
    demo.AddScene("Two");
    demo.AddScene("Three");
    ASSERT_EQ(demo.SceneCount(), 3);
    demo.Model.Scenes[2]->AddLayer("Extra");
    demo.Model.Scenes[1]->Layers[0]->Effect.MainStack.Add("cube 1");
    demo.Model.Scenes[2]->Layers[1]->Effect.Variables.Append({.Name = "speed"});

    EXPECT_EQ(demo.Model.Scenes[1]->Layers[0]->Name, "New Layer");
    EXPECT_EQ(demo.Model.Scenes[1]->Layers[0]->Effect.MainStack.Count(), 1);
    expectEmptyEffect(demo.Model.Scenes[0]->Layers[0]->Effect);
    expectEmptyEffect(demo.Model.Scenes[2]->Layers[0]->Effect);
    EXPECT_EQ(demo.Model.Scenes[2]->Layers[1]->Name, "Extra");
    EXPECT_EQ(demo.Model.Scenes[2]->Layers[1]->Effect.Variables.Count(), 1);
}

TEST(DemoModel, AnEffectsPluginListRefusesRepeatsItsScriptDoesNot) {
    TFX fx;
    EXPECT_TRUE(fx.Plugins.Add("cube"));
    EXPECT_FALSE(fx.Plugins.Add("cube"));
    EXPECT_TRUE(fx.MainStack.Add("cube 1"));
    EXPECT_TRUE(fx.MainStack.Add("cube 1"));
    EXPECT_EQ(fx.Plugins.Count(), 1);
    EXPECT_EQ(fx.MainStack.Count(), 2);
}

TEST(DemoModel, AppendedVariablesKeepTheSpareRecordLast) {
    TVariables vars;
    vars.Append({.LastIndex = 1, .Name = "speed", .Values = {"2.5", "4"}});
    vars.Append({.Name = "col"});
    ASSERT_EQ(vars.Count(), 2);
    ASSERT_EQ(vars.Variables.size(), 3u);
    EXPECT_EQ(vars.Variables[0].Values[1], "4");
    EXPECT_EQ(vars.Variables[1].Name, "col");
    EXPECT_EQ(vars.Variables[2].Name, "");
}

TEST(SceneBlocks, TheFirstBlockHoldingTheTimeIsFound) {
    struct Case {
        std::vector<RDemoBlock> blocks;
        int32_t scale;
        int32_t time;
        int32_t expected;
    };
    const std::vector<RDemoBlock> overlapping = {{0, 100}, {50, 150}};
    const Case cases[] = {
        {{}, 1, 0, -1},
        {overlapping, 1, 75, 0},   {overlapping, 1, 100, 0},  {overlapping, 1, 120, 1},
        {overlapping, 1, 150, 1},  {overlapping, 1, 151, -1}, {overlapping, 1, -1, -1},
        {{{1, 2}}, 10, 9, -1},     {{{1, 2}}, 10, 10, 0},     {{{1, 2}}, 10, 15, 0},
        {{{1, 2}}, 10, 20, 0},     {{{1, 2}}, 10, 21, -1},
        {{{200, 100}}, 1, 150, -1}, {{{200, 100}}, 1, 200, -1}, {{{200, 100}}, 1, 100, -1},
        {{{5, 5}, {5, 5}}, 1, 5, 0},
        // Products beyond 32 bits are compared exactly, never wrapped into a match or a miss.
        {{{0, 300000000}}, 10, 2000000000, 0},
        {{{-300000000, 0}}, 10, -2000000000, 0},
        {{{300000000, 400000000}}, 10, 2147483647, -1},
        {{{-2147483647 - 1, 2147483647}}, 1, 7, 0},
    };
    for (const Case& c : cases) {
        TDemoScene scene;
        for (const RDemoBlock& b : c.blocks) scene.AddBlock(b.BlockStart, b.BlockEnd);
        EXPECT_EQ(scene.FindBlock(c.time, c.scale), c.expected) << "time " << c.time << " scale " << c.scale;
    }
}

TEST(DemoModel, DestroyingTheDemoLeavesItsMusicPlaying) {
    RecordingSoundLibrary library;
    {
        TDemo demo(library);
        demo.AddScene("New Scene");
        demo.Sound.Load("music.ogg");
        demo.Sound.Play();
        library.calls.clear();
    }
    EXPECT_EQ(library.calls.size(), 0u);  // the music is neither stopped nor closed
}

}  // namespace
