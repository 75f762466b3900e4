// The example demo file, read and played by the demo engine over a clock the test drives: it
// names its music, brings every plug-in the lines the demo describes, and ends by itself at 46 s.
#include <gtest/gtest.h>

#include <map>
#include <set>

#include "tests/examples/expected_texts.h"
#include "playback/demo.h"
#include "playback/load_demo.h"
#include "platform/time/tick.h"
#include "tests/support/fixtures/plugin_calls.h"
#include "tests/support/fixtures/recording_sound_library.h"
#include "tests/support/fixtures/temp_dir.h"

namespace {

uint32_t now = 0;

TEST(ExampleDemoInTheEngine, OpensItsMusicBringsEveryLineAndEndsAt46Seconds) {
    TempWorkDir dir;
    writeFile("data/demo.file", readFile(EXAMPLE_DEMO_BUILT "/data/demo.file"));
    const auto expected = ExpectedExecuteTexts(ReadExampleDemo());
    for (const auto& [plugin, texts] : expected) installTestPlugin("recorder.so", "plugins/" + plugin);

    RecordingSoundLibrary library;
    TDemo demo(library, tickOf(now));
    LoadDemo(demo);
    EXPECT_EQ(demo.model().FileSceneCount, 10);
    EXPECT_EQ(demo.model().LoadingText, "Loading the Vantor2 demo, please wait...");
    const std::string sound = testing::PrintToString(library.calls);
    EXPECT_NE(sound.find("songLoad(data/loading.xm)"), std::string::npos) << sound;
    EXPECT_NE(sound.find("streamOpen(data/music.ogg"), std::string::npos) << sound;

    // Preparation runs every line once: each plug-in gets exactly its lines.
    std::map<std::string, std::set<std::string>> prepared;
    for (const PluginCall& call : readPluginCalls())
        if (call.entry == "ExecuteDLL") prepared[call.module].insert(call.text);
    EXPECT_EQ(prepared, expected);

    // Frames every 50 ms: the demo goes on until its last scene's "exit " at 46 s.
    clearPluginCalls();
    now = 0;
    demo.Start();
    int32_t endedAt = -1;
    for (uint32_t t = 0; t <= 50000 && endedAt < 0; t += 50) {
        now = t;
        if (!demo.PlayFrame()) endedAt = demo.time();
    }
    EXPECT_EQ(endedAt, 46000);
}

}  // namespace
