/*
 * Builds demo models by hand and checks them mostly through the text WriteDemoFile makes, which
 * shows scenes, layers and effects in one comparison. CompileDemo turns an effect's MainStack into
 * its CompiledStack with variables replaced; that result and FileSceneCount do not show in the
 * text, so the copy test reads them directly. The last tests follow the compile hooks up to an
 * error and look up a scene's block by time.
 */
#include "model/demo_model.h"

#include <gtest/gtest.h>

#include "common/demo_file_error.h"
#include "model/demo_writer.h"

namespace {

// A new scene is what a file with one scene, no blocks and no layers reads as: one empty layer
// named "New Layer".
TEST(DemoModel, ANewSceneHasOneEmptyLayerNamedNewLayer) {
    DemoModel model;
    EXPECT_EQ(WriteDemoFile(model), "\n\n\n\n\n0\n");
    model.AddScene("New Scene");
    EXPECT_EQ(WriteDemoFile(model), "\n\n\n\n\n1\n"
                                    "New Scene\n0\n"          // no blocks
                                    "1\nNew Layer\n0\n"        // one layer without variables
                                    "0\n\n0\n\n0\n\n");       // and with empty lists
}

// Each change goes to one layer and the whole text is compared, so an effect shared between layers
// would show the script line or the variable in a second place.
TEST(DemoModel, EveryLayerOwnsItsOwnEffect) {
    DemoModel model;
    model.AddScene("One");
    model.AddScene("Two");
    model.AddScene("Three");
    model.Scenes[2]->AddLayer("Extra");
    model.Scenes[1]->Layers[0]->Effect.MainStack.Add("cube 1");
    model.Scenes[2]->Layers[1]->Effect.Variables.append({.Name = "speed"});

    const std::string written = WriteDemoFile(model);
    const std::string emptyLayer = "New Layer\n0\n0\n\n0\n\n0\n\n";
    // A variable is written with four slots of two lines each even when none is set, hence the
    // eight empty lines after speed.
    EXPECT_EQ(written, "\n\n\n\n\n3\n"
                       "One\n0\n1\n" + emptyLayer +
                       "Two\n0\n1\nNew Layer\n0\n1\ncube 1\n\n0\n\n0\n\n"
                       "Three\n0\n2\n" + emptyLayer +
                       "Extra\n1\n0\n0\n0\nspeed\n\n\n\n\n\n\n\n\n0\n\n0\n\n0\n\n");
}

// Add returns whether the line was taken: the second "cube" gives false and the count stays 1,
// while the script keeps both of its equal lines.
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
    vars.append({.LastIndex = 1, .Name = "speed", .Values = {"2.5", "4"}});
    vars.append({.Name = "col"});
    ASSERT_EQ(vars.Count(), 2);
    // Count() leaves out the spare record, so two variables make three records. A loop over
    // Variables has to stop at Count(), or it treats the empty last record as a variable.
    ASSERT_EQ(vars.Variables.size(), 3u);
    EXPECT_EQ(vars.Variables[0].Values[1], "4");
    EXPECT_EQ(vars.Variables[1].Name, "col");
    EXPECT_EQ(vars.Variables[2].Name, "");
}

// A copy holds every part of the model, compiled as it was, and owns it: the original may change
// or go while the copy is read.
TEST(DemoModel, ACopyHoldsEveryPartCompiledAsItWasAndOwnsItAll) {
    auto model = std::make_unique<DemoModel>();
    model->HeaderText1 = "title";
    model->MusicFile = "music.ogg";
    model->LoadingMusicFile = "tune.xm";
    model->LoadingText = "Loading";
    model->HeaderText5 = "five";
    // The text gives the number of scenes held, so a copy that lost this field would still write
    // the same; it is checked by itself below.
    model->FileSceneCount = 2;
    model->AddScene("One");
    model->AddScene("Two");
    model->Scenes[0]->AddBlock(0, 500);
    model->Scenes[1]->AddBlock(500, 900);
    model->Scenes[1]->AddLayer("Extra");
    TFX& effect = model->Scenes[1]->Layers[1]->Effect;
    effect.Variables.append({.Name = "speed", .Values = {"2.5"}});
    effect.MainStack.Add("cube speed[0]");
    effect.Plugins.Add("cube");
    CompileDemo(*model, "demo.file");

    // Taken before the original changes. A copy sharing its effects would gain "cube 3" in its
    // text, and one pointing into the original would read freed memory after the reset.
    const std::string written = WriteDemoFile(*model);
    const DemoModel copy = model->copy();
    model->Scenes[1]->Layers[1]->Effect.MainStack.Add("cube 3");
    model.reset();

    EXPECT_EQ(WriteDemoFile(copy), written);
    EXPECT_EQ(copy.FileSceneCount, 2);
    ASSERT_EQ(copy.SceneCount(), 2);
    const TFX& copied = copy.Scenes[1]->Layers[1]->Effect;
    EXPECT_TRUE(copied.Compiled());
    ASSERT_EQ(copied.CompiledStack.Count(), 1);
    EXPECT_EQ(copied.CompiledStack.Items()[0], "cube 2.5");
    EXPECT_EQ(copied.Plugins.IndexOf("cube"), 0);
    EXPECT_TRUE(copy.Scenes[0]->Layers[0]->Effect.Compiled());
}

// The compile walk tells of each layer as it compiles and of each scene after its last layer, a
// scene without layers too; an error stops it at its layer, of which no hook hears.
TEST(CompileDemo, TellsOfEachLayerAndSceneInOrderAndStopsAtAnError) {
    DemoModel model;
    model.AddScene("Two layers");
    model.Scenes[0]->AddLayer("Second");
    model.AddScene("No layers");
    model.Scenes[1]->Layers.clear();
    model.AddScene("One layer");
    // All these layers get the same line, but only layer 1 of scene 0 gets the variable: there it
    // becomes "fx 2", elsewhere speed[0] stays as written.
    for (const auto& scene : model.Scenes)
        for (const auto& layer : scene->Layers) layer->Effect.MainStack.Add("fx speed[0]");
    model.Scenes[0]->Layers[1]->Effect.Variables.append({.Name = "speed", .Values = {"2"}});

    std::vector<std::string> heard;
    CompileHooks hooks;
    // Reading CompiledStack inside the hook shows that a layer's result is already in place when
    // the hook is called.
    hooks.layerCompiled = [&](int32_t scene, int32_t layer) {
        const TFX& fx = model.Scenes[static_cast<size_t>(scene)]->Layers[static_cast<size_t>(layer)]->Effect;
        heard.push_back("layer " + std::to_string(scene) + "," + std::to_string(layer) + " " +
                        std::string(fx.CompiledStack.Items()[0]));
    };
    hooks.sceneCompiled = [&](int32_t scene) { heard.push_back("scene " + std::to_string(scene)); };
    CompileDemo(model, "data/demo.file", hooks);
    EXPECT_EQ(heard, (std::vector<std::string>{"layer 0,0 fx speed[0]", "layer 0,1 fx 2", "scene 0", "scene 1",
                                               "layer 2,0 fx speed[0]", "scene 2"}));

    // Each value names the next variable twice: the second scene's line outgrows any budget.
    DemoModel costly;
    costly.AddScene("Fits");
    costly.AddScene("Too dear");
    costly.Scenes[1]->AddLayer("Never reached");
    TFX& doubling = costly.Scenes[1]->Layers[0]->Effect;
    // v0 becomes two v1, those become four v2, and so on: 40 steps would give 2^40 copies of
    // v40[0], about a trillion.
    for (int i = 0; i < 40; ++i)
        doubling.Variables.append({.Name = "v" + std::to_string(i),
                                   .Values = {"v" + std::to_string(i + 1) + "[0]v" + std::to_string(i + 1) + "[0]"}});
    doubling.MainStack.Add("draw v0[0]");
    heard.clear();
    // The earlier hook looks into model, not costly, so it is replaced; sceneCompiled stays and
    // adds to the same cleared list.
    hooks.layerCompiled = [&](int32_t scene, int32_t layer) {
        heard.push_back("layer " + std::to_string(scene) + "," + std::to_string(layer));
    };
    try {
        CompileDemo(costly, "data/demo.file", hooks);
        ADD_FAILURE() << "the second scene compiled";
    } catch (const DemoFileError& error) {
        EXPECT_NE(std::string(error.what()).find("scene 1, layer 0"), std::string::npos) << error.what();
    }
    EXPECT_EQ(heard, (std::vector<std::string>{"layer 0,0", "scene 0"}));
}

TEST(SceneBlocks, TheFirstBlockHoldingTheTimeIsFound) {
    struct Case {
        std::vector<RDemoBlock> blocks;
        int32_t scale;
        int32_t time;
        int32_t expected;
    };
    const std::vector<RDemoBlock> overlapping = {{0, 100}, {50, 150}};
    // Both ends belong to a block and are multiplied by the scale: {1, 2} at 10 covers 10 to 20.
    // Dividing the time instead would turn 21 into 2, a false match. A block that ends before it
    // starts holds no time, not even its own ends. In 32 bits 300000000 * 10 would wrap to
    // -1294967296 and miss 2000000000.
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

}  // namespace
