// The demo file writer writes the reader's layout, line by line, and every model the reader
// makes reads back from what it writes.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <stdexcept>

#include "tests/support/fixtures/bad_demo_files.h"
#include "common/demo_file_error.h"
#include "model/demo_reader.h"
#include "model/demo_writer.h"
#include "tests/support/fixtures/model_text.h"
#include "tests/support/fixtures/temp_dir.h"

namespace {

namespace fs = std::filesystem;

// One scene 'Intro' from 0 to 10 s, one layer 'Layer 1' with the variable speed[0] = '2.5', the
// line 'cube speed[0]' and the plug-in 'cube'.
DemoModel introDemo() {
    DemoModel model;
    model.HeaderText1 = "Title";
    model.MusicFile = "music.ogg";
    model.LoadingMusicFile = "loading.xm";
    model.LoadingText = "Please wait";
    model.Scenes.push_back(std::make_unique<TDemoScene>());
    TDemoScene& scene = *model.Scenes.back();
    scene.Name = "Intro";
    scene.AddBlock(0, 1000);
    scene.AddLayer("Layer 1");
    TFX& fx = scene.Layers.back()->Effect;
    fx.Variables.append({.Name = "speed", .Values = {"2.5"}});
    fx.MainStack.Add("cube speed[0]");
    fx.Plugins.Add("cube");
    return model;
}

TEST(DemoWriter, WritesOneSceneLineByLine) {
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
    EXPECT_EQ(WriteDemoFile(introDemo()), expected);
    EXPECT_EQ(join(kLayout), expected) << "the bad-input table's layout is this demo";
}

TEST(DemoWriter, WritesWhatTheReaderHoldsButNeverUses) {
    DemoModel model = introDemo();
    model.HeaderText5 = "note";
    RVariable v{.FlagA = true, .LastIndex = 200, .Name = "v", .Values = {"a", "", "c"}, .AuxTexts = {"", "x"}};
    TFX& fx = model.Scenes[0]->Layers[0]->Effect;
    fx.Variables.append(v);
    fx.LoadingStack.Add("loading 1");
    fx.LoadingStack.Add("loading 1");
    const std::string text = WriteDemoFile(model);
    EXPECT_NE(text.find("\n1\n0\n200\nv\n\na\nx\n\n\nc\n\n\n"), std::string::npos) << text;
    EXPECT_TRUE(text.ends_with("\n2\nloading 1\nloading 1\n\n")) << text;
    EXPECT_EQ(text.substr(0, text.find("\n1\nIntro")), "Title\nmusic.ogg\nloading.xm\nPlease wait\nnote");
}

TEST(DemoWriter, WritesTheCountsTheReaderKeeps) {
    DemoModel none;
    none.FileSceneCount = -3;
    EXPECT_EQ(WriteDemoFile(none), "\n\n\n\n\n-3\n");
    none.FileSceneCount = 5;  // a count the model does not hold
    EXPECT_EQ(WriteDemoFile(none), "\n\n\n\n\n0\n");

    DemoModel model = introDemo();
    model.Scenes[0]->Layers[0]->Effect.Variables.clearToMinusOne();
    model.Scenes.push_back(std::make_unique<TDemoScene>());  // no layer at all
    const std::string text = WriteDemoFile(model);
    EXPECT_NE(text.find("\n1\nLayer 1\n-1\n1\ncube speed[0]\n"), std::string::npos) << text;
    EXPECT_TRUE(text.ends_with("\n\n0\n0\n")) << text;
}

TEST(DemoWriter, RefusesTextsThatWouldEndTheirLineOrTheFile) {
    for (const std::string bad : {"two\nlines", "cr\r", "end\x1a"}) {
        DemoModel model = introDemo();
        model.Scenes[0]->Layers[0]->Name = bad;
        try {
            WriteDemoFile(model);
            ADD_FAILURE() << "written: " << EscapedBytes(bad);
        } catch (const std::invalid_argument& e) {
            EXPECT_EQ(std::string(e.what()).rfind("scene 0, layer 0: the layer's name holds ", 0), 0u) << e.what();
        }
    }
    DemoModel model = introDemo();
    model.LoadingText = "a\nb";
    EXPECT_THROW(WriteDemoFile(model), std::invalid_argument);
}

TEST(DemoWriter, SaysWhatEachLineHolds) {
    std::vector<DemoFileLine> lines;
    const std::string text = WriteDemoFile(introDemo(), &lines);
    ASSERT_EQ(lines.size(), kLayout.size());
    using Part = DemoFileLine::Part;
    using List = DemoFileLine::List;
    auto is = [&](size_t line, Part part, int32_t scene, int32_t layer, int32_t item, List list = List::None) {
        const DemoFileLine& l = lines[line - 1];
        EXPECT_TRUE(l.part == part && l.scene == scene && l.layer == layer && l.item == item && l.list == list)
            << "line " << line << ": " << kLayout[line - 1];
    };
    is(2, Part::Header, -1, -1, 1);
    is(6, Part::SceneCount, -1, -1, -1);
    is(7, Part::SceneName, 0, -1, -1);
    is(9, Part::BlockStart, 0, -1, 0);
    is(10, Part::BlockEnd, 0, -1, 0);
    is(12, Part::LayerName, 0, 0, -1);
    is(17, Part::Variable, 0, 0, 0);
    is(26, Part::ListCount, 0, 0, -1, List::Script);
    is(27, Part::ListItem, 0, 0, 0, List::Script);
    is(30, Part::ListItem, 0, 0, 0, List::Plugins);
    is(33, Part::ListEnd, 0, 0, -1, List::Loading);
}

// Every file the bad-input table and the fuzzer's corpus hold that the reader reads: written
// from its model, it reads into the same model, and, written again, into the same bytes.
int expectRewrittenAlike(const std::string& what) {
    DemoModel read;
    try {
        ReadDemoFile("data/demo.file", read);
    } catch (const DemoFileError&) {
        return 0;
    }
    const std::string written = WriteDemoFile(read);
    writeFile("again.file", written);
    DemoModel again;
    ReadDemoFile("again.file", again);
    EXPECT_EQ(DescribeModel(again), DescribeModel(read)) << what;
    EXPECT_EQ(WriteDemoFile(again), written) << what;
    return 1;
}

TEST(DemoWriter, EveryFileTheReaderReadsIsWrittenBackIntoTheSameModel) {
    int compared = 0;
    for (const DemoRow& row : BadDemoFileRows()) {
        TempWorkDir dir;
        row.make();
        compared += expectRewrittenAlike(row.name);
    }
    std::vector<fs::path> files;
    for (const auto& entry : fs::directory_iterator(DEMO_FILE_CORPUS_DIR)) files.push_back(entry.path());
    for (const fs::path& file : files) {
        TempWorkDir dir;
        writeFile("data/demo.file", readFile(file.string()));
        compared += expectRewrittenAlike(file.filename().string());
    }
    EXPECT_GT(compared, 100);
}

}  // namespace
