// The example demo as the build makes it from examples/demo/demo.toml: what its lines reach,
// and how it ends.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <set>

#include "tests/examples/expected_texts.h"

namespace {

// Takes the first word of each line as the plug-in's name, which must be in the layer's own
// plug-in list and also be a path that exists under the built demo's folder.
TEST(ExampleDemo, EveryLineGoesToABuiltPluginItsLayerLists) {
    const DemoModel demo = ReadExampleDemo();
    std::set<std::string> used;
    for (const auto& scene : demo.Scenes)
        for (const auto& layer : scene->Layers)
            for (const std::string_view line : layer->Effect.MainStack.Items()) {
                if (line.empty()) continue;  // the spare
                // Without a space, find gives npos and substr keeps the whole line; "exit " gives
                // "exit".
                const std::string word(line.substr(0, line.find(' ')));
                if (word == "exit") continue;
                EXPECT_GE(layer->Effect.Plugins.IndexOf(word), 0) << line << " in " << scene->Name << "/" << layer->Name;
                EXPECT_TRUE(std::filesystem::exists(std::filesystem::path(EXAMPLE_DEMO_BUILT) / word)) << word;
                used.insert(word);
            }
    // The set counts a plug-in once however many lines name it.
    EXPECT_EQ(used.size(), 6u) << "every example plug-in takes part";
}

TEST(ExampleDemo, EndsWithAnExitLineInItsLastScene) {
    const DemoModel demo = ReadExampleDemo();
    ASSERT_EQ(demo.SceneCount(), 10);
    const TDemoScene& last = *demo.Scenes.back();
    ASSERT_GE(last.LayerCount(), 1);
    const TStringCollection& lines = last.Layers.back()->Effect.MainStack;
    // Keeps the index Count() - 1 below from going negative.
    ASSERT_GE(lines.Count(), 1);
    EXPECT_EQ(lines.Items()[static_cast<size_t>(lines.Count() - 1)], "exit ");
    int32_t latest = 0;
    // The last scene is left out, since its start is compared with the latest block end of the
    // others.
    for (const auto& scene : demo.Scenes)
        for (const RDemoBlock& b : scene->Blocks)
            if (scene.get() != &last) latest = std::max(latest, b.BlockEnd);
    ASSERT_EQ(last.BlockCount(), 1);
    EXPECT_EQ(last.Blocks[0].BlockStart, latest) << "the demo ends when the other scenes do";
    // Block times are in hundredths of a second, so this allows 30 to 60 s; an end at 46 s is
    // 4600.
    EXPECT_GE(latest, 3000);
    EXPECT_LE(latest, 6000);
}

}  // namespace
