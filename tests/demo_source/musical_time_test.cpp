// Times in bars and beats: where each lands on the demo's clock for a tempo, in blocks (rounded
// to the demo file's hundredths) and in track keys (to whole milliseconds).
#include <gtest/gtest.h>

#include "demo_source/controller_tracks.h"
#include "demo_source/demo_source.h"
#include "demo_source/musical_time.h"
#include "tests/support/fixtures/temp_dir.h"

namespace {

TEST(MusicalTime, BarsAndBeatsLandWhereTheTempoPutsThem) {
    const struct {
        const char* text;
        MusicalTempo tempo;
        double ms;
    } rows[] = {
        {"bar 1", {.bpm = 120}, 0},
        {"bar 2", {.bpm = 120}, 2000},                   // four beats of 0.5 s
        {"bar 1 beat 3", {.bpm = 120}, 1000},
        {"bar 12 beat 2.5", {.bpm = 128}, (11 * 4 + 1.5) * 60000.0 / 128},
        {"bar 3", {.bpm = 90, .beatsPerBar = 3}, 4000},  // six beats of 2/3 s
        {"bar 2 beat 1", {.bpm = 60, .firstBeatMs = 250}, 4250},
        {"bar   4   beat 4", {.bpm = 60}, 15000},        // blanks between the words
    };
    for (const auto& row : rows) {
        double ms = -1;
        std::string problem;
        EXPECT_TRUE(ParseMusicalTime(row.text, row.tempo, ms, problem)) << row.text << ": " << problem;
        EXPECT_DOUBLE_EQ(ms, row.ms) << row.text;
    }
}

TEST(MusicalTime, TheSourcesBlocksAndKeysAreBuiltIntoHundredthsAndMilliseconds) {
    TempWorkDir dir;
    writeFile("demo.toml", R"(bpm = 128
first_beat = "0.1s"
[[scenes]]
name = "Drop"
blocks = [{from = "bar 5", to = "bar 9 beat 2.5"}]
[[track]]
name = "kick"
keys = [["bar 5", 1.0, "step"], ["bar 5 beat 1.5", 0.0]]
)");
    DemoModel model;
    std::vector<ControllerTrack> tracks;
    ReadDemoSource("demo.toml", model, nullptr, &tracks);
    ASSERT_EQ(model.SceneCount(), 1);
    // Bar 5 is 16 beats of 468.75 ms after 0.1 s: 7600 ms; bar 9 beat 2.5 is 33.5 beats: 15803.125 ms.
    EXPECT_EQ(model.Scenes[0]->Blocks[0].BlockStart, 760);
    EXPECT_EQ(model.Scenes[0]->Blocks[0].BlockEnd, 1580);
    ASSERT_EQ(tracks.size(), 1u);
    EXPECT_EQ(tracks[0].keys[0].ms, 7600);
    EXPECT_EQ(tracks[0].keys[1].ms, 7834);  // half a beat on: 7834.375 rounded
}

// A track's keys repeated at every step: the keys written from 0, once from each start, in order.
TEST(MusicalTime, ARepeatedTracksKeysFollowEveryStep) {
    TempWorkDir dir;
    writeFile("demo.toml", R"(bpm = 120
[[track]]
name = "flash"
keys = [["0s", 1.0, "step"], ["0.1s", 0.0]]
repeat = {every = "1 beat", from = "bar 2", to = "bar 3"}
[[track]]
name = "pulse"
keys = [["0s", 2.0]]
repeat = {every = "0.75s", from = "1s", to = "3s"}
)");
    DemoModel model;
    std::vector<ControllerTrack> tracks;
    ReadDemoSource("demo.toml", model, nullptr, &tracks);
    ASSERT_EQ(tracks.size(), 2u);
    std::vector<int32_t> times;
    for (const ControllerKey& key : tracks[0].keys) times.push_back(key.ms);
    EXPECT_EQ(times, (std::vector<int32_t>{2000, 2100, 2500, 2600, 3000, 3100, 3500, 3600}));
    EXPECT_EQ(tracks[0].keys[2].ease, VANTOR2_STEP);
    EXPECT_EQ(tracks[0].keys[3].value, 0.0);
    times.clear();
    for (const ControllerKey& key : tracks[1].keys) times.push_back(key.ms);
    EXPECT_EQ(times, (std::vector<int32_t>{1000, 1750, 2500}));

    const struct {
        const char* repeat;
        const char* message;
    } errors[] = {
        {R"({every = "0.05s", from = "0s", to = "1s"})", "expected every key of a repeat within one step (0 to 50 ms), found a key at 100 ms"},
        {R"({every = "1s", from = "1s", to = "0.5s"})", "expected the end of the repeats after their start"},
        {R"({every = "1 beat", from = "0s", to = "1s"})", "expected bpm at the top of the source for a step in beats or bars"},
        {R"({every = "1 beet", from = "0s", to = "1s"})", "expected a step such as \"1 beat\", \"2 bars\" or \"0.5s\", found \"1 beet\""},
        {R"({every = "0.2s", from = "0s", to = "200000s"})", "expected at most 1000000 keys from the repeats"},
        {R"({every = "1s", from = "0s"})", "expected a repeat with every, from and to, found none for 'to'"},
    };
    for (const auto& row : errors) {
        writeFile("demo.toml", std::string("[[track]]\nname = \"t\"\nkeys = [[\"0s\", 1.0], [\"0.1s\", 0.0]]\nrepeat = ") + row.repeat + "\n");
        std::string message;
        try {
            ReadDemoSource("demo.toml", model, nullptr, &tracks);
        } catch (const DemoSourceError& error) {
            message = error.what();
        }
        EXPECT_NE(message.find(row.message), std::string::npos) << row.repeat << ": " << message;
        EXPECT_EQ(message.rfind("demo.toml:4:", 0), 0u) << message;
    }
}

}  // namespace
