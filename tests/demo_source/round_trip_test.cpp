// Demo files through unbuild and build, and sources through build, unbuild and build: the example
// demo, the bad-input table's files and files that use every field, each checked by the fuzzer's
// round-trip check (tests/fuzz/demo_source_check.h): the same model, and the same bytes again.
// The fuzzer's corpus goes through the same check in its own test (tests/fuzz/), and the demo
// file reference's example in the documents' tests (tests/docs/).
#include <gtest/gtest.h>

#include "demo_source/controller_tracks.h"

#include "tests/support/fixtures/bad_demo_files.h"
#include "demo_source/demo_source.h"
#include "tests/fuzz/demo_source_check.h"
#include "tests/support/fixtures/temp_dir.h"

namespace {

std::string roundTrip(const std::string& bytes, bool* compared = nullptr) {
    return CheckDemoSourceRoundTrip(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size(), compared);
}
// The same for a file the reader must read.
std::string readAndRoundTrip(const std::string& bytes) {
    bool compared = false;
    const std::string broken = roundTrip(bytes, &compared);
    return compared ? broken : "the reader refuses the file";
}

TEST(DemoSourceRoundTrip, TheExampleDemoIsItsSourceBuiltAndComesBackByteForByte) {
    const std::string built = readFile(EXAMPLE_DEMO_BUILT "/data/demo.file");
    EXPECT_EQ(BuildDemoSource(EXAMPLE_DEMO_SOURCE), built) << "the build's copy is stale";
    bool compared = false;
    EXPECT_EQ(roundTrip(built, &compared), "");
    EXPECT_TRUE(compared);

    TempWorkDir dir;
    writeFile("demo.toml", UnbuildDemoFile(EXAMPLE_DEMO_BUILT "/data/demo.file"));
    std::vector<ControllerTrack> tracks;
    EXPECT_EQ(BuildDemoSource("demo.toml", nullptr, nullptr, &tracks), built) << "a file its writer wrote comes back whole";
    // Its controller tracks, built beside the demo file, come back with every key.
    const std::string controllers = readFile(EXAMPLE_DEMO_BUILT "/data/controllers.txt");
    EXPECT_EQ(WriteControllersText(tracks), controllers);
    std::vector<ControllerTrack> written;
    BuildDemoSource(EXAMPLE_DEMO_SOURCE, nullptr, nullptr, &written);
    EXPECT_EQ(WriteControllersText(written), controllers) << "the build's copy is stale";
    EXPECT_EQ(tracks.size(), 3u);
}

TEST(DemoSourceRoundTrip, EveryFileOfTheBadInputTableThatReads) {
    int compared = 0, rows = 0;
    for (const DemoRow& row : BadDemoFileRows()) {
        TempWorkDir dir;
        row.make();
        std::string bytes;
        try {
            bytes = readFile("data/demo.file");
        } catch (...) {
            continue;  // no file in its place
        }
        bool wasCompared = false;
        EXPECT_EQ(roundTrip(bytes, &wasCompared), "") << row.name;
        compared += wasCompared;
        ++rows;
    }
    std::printf("compared %d of the table's %d files; the reader refuses the others\n", compared, rows);
    EXPECT_GT(compared, 80);
}

// A file that uses what the player reads but never uses, and what only some files rely on.
TEST(DemoSourceRoundTrip, FilesThatUseEveryField) {
    std::string allBytes;
    for (int b = 0; b < 256; ++b)
        if (b != '\n' && b != '\r' && b != 0x1A) allBytes += static_cast<char>(b);
    const Lines header = {" title ", "data/music.ogg", "", "Loading\x01\xE9", "fifth"};
    const Lines scene = {
        "Scene \xFF", "3", "-50", "-100", "$7FFFFFFF", "-2147483648", "900", "1000",  // blocks, one reversed
        "2", "Layer", "3",
        "2", "256", "300", "v", "side", "a", "", "", "", "c", "", "",              // flags 2 and 256, last index 300
        "1", "0", "1", "w", "", "w[1] and more", "", " x ", "", "", "", "",        // slot 0 names slot 1
        "0", "1", "2", "allBytes", allBytes, allBytes, "", "", "", "", "", "",
        "3", "cube.so w[0]", "  indented", "exit ", "",                           // lines
        "3", "cube.so", "cube.so", "box.so", "",                                  // a repeated plug-in
        "2", "load", "load", "",                                                  // repeated loading lines
        "", "-1", "-1", "-1", "-1"};                                              // a layer with nothing
    EXPECT_EQ(readAndRoundTrip(join(header) + "1\n" + join(scene)), "");
    EXPECT_EQ(readAndRoundTrip(join(header) + "-7\n"), "") << "a scene count below 0";
    EXPECT_EQ(readAndRoundTrip(join(header) + "2\n" + join(scene) + "Empty\n0\n0\n"), "") << "a scene without layers";
    EXPECT_EQ(readAndRoundTrip(join(header) + "3\n" + join(scene)), "") << "two scenes made up empty";
    EXPECT_EQ(readAndRoundTrip(join(header, "\r\n") + "1\r\n" + join(scene, "\r\n")), "") << "CR LF line ends";
}

TEST(DemoSourceRoundTrip, ASourceBuildsUnbuildsAndBuildsIntoTheSameBytes) {
    TempWorkDir dir;
    writeFile("demo.toml", R"(# every key, and defaults
title = "T"
note = "a note"

[[scenes]]
blocks = [{from = "1:02.5", to = "250ms"}, {from = "-1400cs", to = "+0.01s"}]

[[scenes.layers]]
variables = [
  {name = "v", values = ["plugins/a.so", "", "x"], last_index = 0, side_texts = ["", "s"], flag_a = true},
  {values = []},
  {name = "all", values = ["1", "2", "3", "4"], last_index = 255, flag_b = true},
]
lines = ["v[0] 1", "plugins/b.so v[2]", "plugins/a.so 2", "exit now", "bare"]
loading_lines = ["l", "l"]

[[scenes.layers]]
name = "given"
variable_count = -1
lines = ["x.so 1"]
plugins = ["y.so", "x.so"]

[[scenes.layers]]
name = "none"
lines = ["x.so 1"]
plugins = []

[[scenes]]
name = "no layer"
)");
    DemoModel model;
    ReadDemoSource("demo.toml", model);
    const TFX& first = model.Scenes[0]->Layers[0]->Effect;
    EXPECT_EQ(first.Plugins.Items(), (std::vector<std::string>{"plugins/a.so", "plugins/b.so", ""}))
        << "filled in, each once, in order of first use, without exit and the line without a blank";
    EXPECT_EQ(first.Variables.Variables[0].LastIndex, 0);
    EXPECT_EQ(first.Variables.Variables[1].LastIndex, 0) << "no value: the last index is 0";
    EXPECT_EQ(model.Scenes[0]->Layers[1]->Effect.Plugins.Items(), (std::vector<std::string>{"y.so", "x.so", ""}));
    EXPECT_EQ(model.Scenes[0]->Layers[2]->Effect.Plugins.Count(), 0);
    EXPECT_EQ(model.Scenes[1]->LayerCount(), 0);
    EXPECT_EQ(model.Scenes[0]->Blocks, (ADemoBlock{{6250, 25}, {-1400, 1}}));

    const std::string built = WriteDemoFile(model);
    writeFile("data/demo.file", built);
    const std::string source = UnbuildDemoFile("data/demo.file");
    writeFile("again.toml", source);
    EXPECT_EQ(BuildDemoSource("again.toml"), built) << source;
    EXPECT_EQ(readAndRoundTrip(built), "");
    // What the source says plainly.
    EXPECT_NE(source.find("{from = \"1:02.5\", to = \"0.25s\"},  # ends before it starts: never in force"),
              std::string::npos) << source;
    EXPECT_NE(source.find("last_index = 255, flag_b = true},  # a last index above 3 fills in all four slots"),
              std::string::npos) << source;
    EXPECT_NE(source.find("# The file gives this scene no layer; the reader gives it an empty one, \"New Layer\"."),
              std::string::npos) << source;
    EXPECT_NE(source.find("variable_count = -1  #"), std::string::npos) << source;
    EXPECT_EQ(source.find("plugins = [\"plugins/a.so\""), std::string::npos) << "derived, so left out: " << source;
    EXPECT_NE(source.find("plugins = []"), std::string::npos) << source;
}

TEST(DemoSourceRoundTrip, AFileCutShortSaysWhatTheReaderMadeUp) {
    TempWorkDir dir;
    writeFile("data/demo.file", layoutWith(6, "3"));  // two scenes more than the file holds
    const std::string source = UnbuildDemoFile("data/demo.file");
    EXPECT_NE(source.find("the reader made up 2 records"), std::string::npos) << source;
    size_t madeUp = 0;
    for (size_t at = 0; (at = source.find("# Made up by the reader: the file ended before this scene.\n[[scenes]]", at)) !=
                        std::string::npos;
         ++at)
        ++madeUp;
    EXPECT_EQ(madeUp, 2u) << source;
    EXPECT_EQ(readAndRoundTrip(readFile("data/demo.file")), "");
}

}  // namespace
