// The demo file writer writes the format the player reads, and the example's checked-in demo
// file is what its generator writes today.
#include <gtest/gtest.h>

#include <filesystem>
#include <set>
#include <stdexcept>

#include "demo_writer.h"
#include "example_demo.h"
#include "temp_dir.h"

namespace {

TEST(DemoWriter, WritesOneSceneLineByLine) {
    // One scene 'Intro' from 0 to 10 s, one layer whose line uses variable 'speed'.
    DemoFile demo{.title = "Title", .music = "music.ogg", .loadingMusic = "loading.xm", .loadingText = "Please wait"};
    // Block times count hundredths of a second, so 10 s is written as 1000.
    demo.scenes.push_back({.name = "Intro",
                           .blocks = {{0, 1000}},
                           .layers = {{.name = "Layer 1",
                                       .variables = {{"speed", {"2.5"}}},
                                       .lines = {"cube speed[0]"},
                                       .plugins = {"cube"}}}});
    // The variable has one value, yet all four slots are written, each as a side text line and a
    // value line. Slot 0 gives an empty line and 2.5, and the three unused slots give the six
    // empty lines after it.
    const std::string expected =
        "Title\nmusic.ogg\nloading.xm\nPlease wait\n\n"
        "1\n"                     // scenes
        "Intro\n1\n0\n1000\n"     // name, one block from 0 to 1000
        "1\nLayer 1\n"            // one layer
        "1\n0\n0\n0\nspeed\n"     // one variable: two flags, highest slot 0, name
        "\n2.5\n\n\n\n\n\n\n"     // side text and value of slots 0 to 3
        "1\ncube speed[0]\n\n"    // script lines: count, lines, one empty line
        "1\ncube\n\n"             // plug-ins
        "0\n\n";                  // loading lines
    EXPECT_EQ(WriteDemoFile(demo), expected);
}

TEST(DemoWriter, CountsEveryBlockLayerAndSlot) {
    DemoFile demo;
    demo.scenes.push_back({.name = "A", .blocks = {{0, 10}, {5, 20}}, .layers = {{.name = "L0"}, {.name = "L1"}}});
    demo.scenes.push_back({.name = "B"});
    // Four values fill slots 0 to 3, so the number written before the name is 3, the highest slot,
    // not the count 4.
    demo.scenes[0].layers[1].variables.push_back({"v", {"a", "b", "c", "d"}});
    const std::string text = WriteDemoFile(demo);
    // Read from the front: 2 scenes, then A with 2 blocks, 0 to 10 and 5 to 20, kept as given
    // although they overlap. Of its 2 layers, L0 has no variables, and its three empty lists are
    // each a 0 followed by an empty line.
    EXPECT_NE(text.find("\n2\nA\n2\n0\n10\n5\n20\n2\nL0\n0\n0\n\n0\n\n0\n\nL1\n1\n0\n0\n3\nv\n\na\n\nb\n\nc\n\nd\n"),
              std::string::npos)
        << text;
    // A scene without blocks or layers ends in its two zero counts, with no empty line after them.
    EXPECT_TRUE(text.ends_with("\nB\n0\n0\n")) << text;
}

TEST(DemoWriter, RefusesWhatTheFormatCannotHold) {
    // Puts one layer into a demo that is otherwise accepted, so a throw can only come from the
    // field under test.
    const auto withLayer = [](DemoLayer layer) {
        DemoFile demo;
        demo.scenes.push_back({.name = "S", .layers = {layer}});
        return demo;
    };
    // A field takes exactly one line, so a line break inside it would shift every field that
    // follows.
    DemoFile brokenTitle{.title = "two\nlines"};
    EXPECT_THROW(WriteDemoFile(brokenTitle), std::invalid_argument);
    EXPECT_THROW(WriteDemoFile(withLayer({.name = "cr\r"})), std::invalid_argument);
    // A variable needs one to four values: with none there is no highest slot, and a fifth has no
    // slot to go to.
    EXPECT_THROW(WriteDemoFile(withLayer({.variables = {{"none", {}}}})), std::invalid_argument);
    EXPECT_THROW(WriteDemoFile(withLayer({.variables = {{"five", {"1", "2", "3", "4", "5"}}}})), std::invalid_argument);
    // An empty entry would look just like the empty line that closes the list.
    EXPECT_THROW(WriteDemoFile(withLayer({.lines = {""}})), std::invalid_argument);
    EXPECT_THROW(WriteDemoFile(withLayer({.plugins = {""}})), std::invalid_argument);
}

TEST(ExampleDemo, CheckedInFileIsWhatTheGeneratorWrites) {
    EXPECT_EQ(readFile(EXAMPLE_DEMO_SOURCE "/data/demo.file"), WriteDemoFile(ExampleDemo()))
        << "rewrite it with scripts/make-example-media.sh";
}

TEST(ExampleDemo, EveryLineGoesToABuiltPluginItsLayerLists) {
    std::set<std::string> used;
    for (const DemoScene& scene : ExampleDemo().scenes)
        for (const DemoLayer& layer : scene.layers)
            for (const std::string& line : layer.lines) {
                // A line without a space is taken whole, because substr then runs to the end.
                const std::string word = line.substr(0, line.find(' '));
                if (word == "exit") continue;
                EXPECT_NE(std::find(layer.plugins.begin(), layer.plugins.end(), word), layer.plugins.end())
                    << line << " in " << scene.name << "/" << layer.name;
                EXPECT_TRUE(std::filesystem::exists(std::filesystem::path(EXAMPLE_DEMO_BUILT) / word)) << word;
                used.insert(word);
            }
    EXPECT_EQ(used.size(), 6u) << "every example plug-in takes part";
}

TEST(ExampleDemo, EndsWithAnExitLineInItsLastScene) {
    const DemoFile demo = ExampleDemo();
    const DemoScene& last = demo.scenes.back();
    // Checked with ASSERT because back() on an empty vector is undefined.
    ASSERT_FALSE(last.layers.empty());
    EXPECT_EQ(last.layers.back().lines.back(), "exit ");
    int latest = 0;
    for (const DemoScene& scene : demo.scenes)
        for (const DemoBlock& b : scene.blocks)
            if (&scene != &last) latest = std::max(latest, b.end);
    ASSERT_EQ(last.blocks.size(), 1u);
    EXPECT_EQ(last.blocks[0].start, latest) << "the demo ends when the other scenes do";
    // In hundredths of a second, this keeps the end between 30 and 60 s.
    EXPECT_GE(latest, 3000);
    EXPECT_LE(latest, 6000);
}

}  // namespace
