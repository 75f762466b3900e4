// The demo file reader on its own (this binary links the model and common libraries alone): what
// its hooks hear, and when.
#include <gtest/gtest.h>

#include "tests/support/fixtures/bad_demo_files.h"
#include "common/demo_file_error.h"
#include "model/demo_reader.h"
#include "tests/support/fixtures/temp_dir.h"

namespace {

// Every hook writes what it hears into one list, in order.
struct Heard {
    std::vector<std::string> events;
    DemoReadHooks hooks() {
        DemoReadHooks h;
        h.headerRead = [this] { events.push_back("header"); };
        h.sceneStarting = [this] { events.push_back("scene"); };
        h.pluginNamed = [this](std::string_view name) { events.push_back("plugin " + std::string(name)); };
        h.finished = [this](bool complete) { events.push_back(complete ? "finished" : "stopped"); };
        return h;
    }
};

// Two scenes: the first with layers naming "a" then "b, a", the second naming "c" and "b". Each
// layer: its name, no variables, no script lines, its plug-in names, no loading lines (a list
// is its count, then one line more than the count).
std::string twoScenes() {
    return join({"T", "m.ogg", "l.xm", "Wait", "", "2",
                 "One", "0", "2",
                 "L1", "0", "0", "", "1", "a", "", "0", "",
                 "L2", "0", "0", "", "2", "b", "a", "", "0", "",
                 "Two", "0", "1",
                 "L3", "0", "0", "", "2", "c", "b", "", "0", ""});
}

TEST(DemoReaderHooks, HearTheHeaderEachSceneAndEachNewPluginNameInOrder) {
    TempWorkDir dir;
    writeFile("data/demo.file", twoScenes());
    DemoModel model;
    model.AddScene("New Scene");
    Heard heard;
    ReadDemoFile("data/demo.file", model, heard.hooks());
    EXPECT_EQ(heard.events, (std::vector<std::string>{"header", "scene", "plugin a", "plugin b", "scene", "plugin c",
                                                      "finished"}));
    EXPECT_EQ(model.SceneCount(), 2);
    EXPECT_EQ(model.Scenes[0]->Name, "One");  // the scene AddScene made takes the file's first name
    EXPECT_EQ(model.MusicFile, "m.ogg");
}

TEST(DemoReaderHooks, AnErrorStillFinishesButAFileThatDoesNotOpenDoesNot) {
    TempWorkDir dir;
    DemoModel model;
    Heard heard;
    EXPECT_THROW(ReadDemoFile("data/demo.file", model, heard.hooks()), DemoFileError);
    EXPECT_EQ(heard.events, std::vector<std::string>{});

    // The scene count is text: the reading stops after the header, and the file is finished.
    writeFile("data/demo.file", layoutWith(6, "abc"));
    EXPECT_THROW(ReadDemoFile("data/demo.file", model, heard.hooks()), DemoFileError);
    EXPECT_EQ(heard.events, (std::vector<std::string>{"header", "stopped"}));

    // An error inside an effect (its script-line count) withholds that effect's plug-in names.
    heard.events.clear();
    writeFile("data/demo.file", layoutWith(26, "x"));
    EXPECT_THROW(ReadDemoFile("data/demo.file", model, heard.hooks()), DemoFileError);
    EXPECT_EQ(heard.events, (std::vector<std::string>{"header", "scene", "stopped"}));
}

TEST(DemoReaderHooks, TheHeaderAloneHearsOnlyTheHeader) {
    TempWorkDir dir;
    writeFile("data/demo.file", twoScenes());
    DemoModel model;
    Heard heard;
    ReadDemoHeader("data/demo.file", model, heard.hooks());
    EXPECT_EQ(heard.events, std::vector<std::string>{"header"});
    EXPECT_EQ(model.LoadingMusicFile, "l.xm");
    EXPECT_EQ(model.SceneCount(), 0);
}

// As the player reads its demo as it starts: whatever the model held goes, the first scene
// "New Scene" is made for the file's first to take over, and the header is heard alone before
// the whole file is read.
TEST(DemoReaderAsPlayer, StartsFromTheFirstSceneAndHearsTheHeaderAloneFirst) {
    TempWorkDir dir;
    writeFile("data/demo.file", twoScenes());
    DemoModel model;
    model.AddScene("Left over");
    model.AddScene("From before");
    Heard heard;
    ReadDemoAsPlayer("data/demo.file", model, heard.hooks());
    EXPECT_EQ(heard.events, (std::vector<std::string>{"header", "header", "scene", "plugin a", "plugin b", "scene",
                                                      "plugin c", "finished"}));
    ASSERT_EQ(model.SceneCount(), 2);
    EXPECT_EQ(model.Scenes[0]->Name, "One");
    EXPECT_EQ(model.Scenes[0]->Layers[0]->Name, "L1");

    // A file of no scenes leaves the first scene as it was made.
    writeFile("data/demo.file", join({"T", "", "", "", "", "0"}));
    ReadDemoAsPlayer("data/demo.file", model);
    ASSERT_EQ(model.SceneCount(), 1);
    EXPECT_EQ(model.Scenes[0]->Name, "New Scene");
    ASSERT_EQ(model.Scenes[0]->LayerCount(), 1);
    EXPECT_EQ(model.Scenes[0]->Layers[0]->Name, "New Layer");
    EXPECT_EQ(model.HeaderText1, "T");

    // A file that does not open: nothing is heard, not even the header.
    heard.events.clear();
    EXPECT_THROW(ReadDemoAsPlayer("data/missing.file", model, heard.hooks()), DemoFileError);
    EXPECT_EQ(heard.events, std::vector<std::string>{});
}

TEST(DemoReaderLines, SayWhereEachPartStands) {
    TempWorkDir dir;
    DemoModel model;
    DemoSourceLines lines;
    writeFile("data/demo.file", join(kLayout));
    ReadDemoFile("data/demo.file", model, {}, &lines);
    EXPECT_EQ(lines.sceneCount, 6);
    ASSERT_EQ(lines.scenes.size(), 1u);
    const DemoSourceLines::Scene& scene = lines.scenes[0];
    EXPECT_EQ(scene.name, 7);
    EXPECT_EQ(scene.blockCount, 8);
    EXPECT_EQ(std::vector<int32_t>(lines.blocks(0).begin(), lines.blocks(0).end()), std::vector<int32_t>{9});
    EXPECT_EQ(scene.layerCount, 11);
    ASSERT_EQ(scene.layers, 1u);
    EXPECT_EQ(lines.layer(0, 0)->name, 12);
    EXPECT_EQ(std::vector<int32_t>(lines.script(0, 0).begin(), lines.script(0, 0).end()), std::vector<int32_t>{27});
    EXPECT_EQ(std::vector<int32_t>(lines.plugins(0, 0).begin(), lines.plugins(0, 0).end()), std::vector<int32_t>{30});
    EXPECT_EQ(lines.layer(0, 1), nullptr);
    EXPECT_TRUE(lines.script(1, 0).empty());

    // Script lines that the collection drops (empty) or that stand after empty lines: each
    // stored line keeps its own line, here the second scene's.
    model = {};
    lines = {};
    writeFile("data/demo.file", join({"T", "", "", "", "", "2",
                                      "A", "0", "1", "L", "0", "0", "", "0", "", "0", "",
                                      "B", "0", "1", "L", "0", "3", "one", "", "three", "", "0", "", "0", ""}));
    ReadDemoFile("data/demo.file", model, {}, &lines);
    ASSERT_EQ(lines.scenes.size(), 2u);
    EXPECT_EQ(lines.scenes[1].name, 18);
    EXPECT_EQ(std::vector<int32_t>(lines.script(1, 0).begin(), lines.script(1, 0).end()), (std::vector<int32_t>{24, 26}));
    EXPECT_EQ(model.Scenes[1]->Layers[0]->Effect.MainStack.Count(), 2);
}

}  // namespace
