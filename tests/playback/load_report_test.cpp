// The places the demo's findings and its reading errors name: the demo file's lines, or those of
// the place function the load report is handed (a demo built from a source).
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "common/demo_file_error.h"
#include "tests/support/fixtures/demo_text.h"
#include "tests/support/fixtures/plugin_calls.h"
#include "playback/demo.h"
#include "tests/support/fixtures/recording_sound_library.h"
#include "tests/support/fixtures/temp_dir.h"

namespace {

struct Loaded {
    std::vector<std::string> said;
    std::string error;  // what LoadFromFile threw; empty when it read the file
};

Loaded load(const std::function<std::string(int32_t)>& place) {
    Loaded loaded;
    RecordingSoundLibrary library;
    TDemo demo(library);
    LoadReport report;
    report.say = [&](const std::string& finding) { loaded.said.push_back(finding); };
    report.place = place;
    demo.setReport(std::move(report));
    demo.AddScene("New Scene");
    try {
        demo.LoadHeader("data/demo.file");
        demo.LoadFromFile("data/demo.file");
        demo.Prepare();
    } catch (const DemoFileError& error) {
        loaded.error = error.what();
    }
    return loaded;
}

std::string sourcePlace(int32_t line) { return line > 0 ? "demo.toml:" + std::to_string(line) + ":7" : "demo.toml"; }

TEST(LoadReport, FindingsNameTheFilesLinesOrThePlacesHandedIn) {
    TempWorkDir dir;
    DemoText demo;
    demo.scenes = {{.blocks = {{0, 100}}, .layers = {{.script = {"stray 2"}, .plugins = {"gone.so"}}}}};
    writeFile("data/demo.file", demo.text());
    // Line 18 names the plug-in; line 15 holds the line whose word reaches none.
    const Loaded plain = load({});
    EXPECT_EQ(plain.error, "");
    ASSERT_EQ(plain.said.size(), 2u);
    EXPECT_EQ(plain.said[0].rfind("data/demo.file:18: plug-in 'gone.so' does not load: ", 0), 0u) << plain.said[0];
    EXPECT_EQ(plain.said[1], "data/demo.file:15: 'stray' names no loaded plug-in; lines that begin with it are passed over");

    const Loaded placed = load(sourcePlace);
    ASSERT_EQ(placed.said.size(), 2u);
    EXPECT_EQ(placed.said[0], "demo.toml:18:7" + plain.said[0].substr(std::string("data/demo.file:18").size()));
    EXPECT_EQ(placed.said[1], "demo.toml:15:7: 'stray' names no loaded plug-in; lines that begin with it are passed over");
}

// A plug-in that describes its lines has the first line that does not fit said once, at its place;
// every line is still sent as written, and a plug-in without a description is not checked.
TEST(LoadReport, TheFirstLineThatDoesNotFitItsPluginsDescriptionIsSaidOnce) {
    TempWorkDir dir;
    installTestPlugin("described_recorder.so", "dr.so");
    installTestPlugin("recorder.so", "plain.so");
    DemoText demo;
    demo.scenes = {{.blocks = {{0, 100}},
                    .layers = {{.script = {"dr.so 5", "dr.so 12", "dr.so 1,2", "plain.so 12"}, .plugins = {"dr.so", "plain.so"}}}}};
    writeFile("data/demo.file", demo.text());
    const Loaded loaded = load({});
    EXPECT_EQ(loaded.error, "");
    // Lines 15 to 18 hold the script; the second is the first that does not fit.
    EXPECT_EQ(loaded.said, std::vector<std::string>{"data/demo.file:16: dr.so's n is 12, expected 1 to 9; the line is sent as "
                                                    "written (its plug-in's later lines are not checked)"});
    EXPECT_EQ(textsOf("dr.so", "ExecuteDLL"), (std::vector<std::string>{"5,0,0", "12,0,0", "1,2,0,0"}));
    EXPECT_EQ(textsOf("plain.so", "ExecuteDLL"), std::vector<std::string>{"12,0,0"});
}

TEST(LoadReport, ReadingErrorsNameThePlacesHandedIn) {
    TempWorkDir dir;
    writeFile("data/demo.file", "T\n\n\n\n\nx\n");  // the scene count, line 6, is no number
    const Loaded plain = load({});
    EXPECT_EQ(plain.error.rfind("data/demo.file:6: ", 0), 0u) << plain.error;
    const Loaded placed = load(sourcePlace);
    EXPECT_EQ(placed.error, "demo.toml:6:7" + plain.error.substr(std::string("data/demo.file:6").size()));
}

}  // namespace
