// Times in bars and beats: where each lands on the demo's clock for a tempo, in blocks (rounded
// to the demo file's hundredths) and in track keys (to whole milliseconds).
#include <gtest/gtest.h>

#include <filesystem>

#include "demo_source/controller_tracks.h"
#include "demo_source/demo_source.h"
#include "demo_source/musical_time.h"
#include "lib/module_writer/module_writer.h"
#include "platform/audio/music_probe.h"
#include "tests/support/fixtures/temp_dir.h"

namespace {

// The message of the error reading the source gives, or "".
std::string errorOf(const std::string& source) {
    try {
        DemoModel model;
        std::vector<ControllerTrack> tracks;
        ReadDemoSource(source, model, nullptr, &tracks);
    } catch (const DemoSourceError& error) {
        return error.what();
    }
    return "";
}

TEST(MusicalTime, BarsAndBeatsLandWhereTheTempoPutsThem) {
    const struct {
        const char* text;
        double bpm;
        int32_t beatsPerBar, firstBeatMs;
        double ms;
    } rows[] = {
        {"bar 1", 120, 4, 0, 0},
        {"bar 2", 120, 4, 0, 2000},                   // four beats of 0.5 s
        {"bar 1 beat 3", 120, 4, 0, 1000},
        {"bar 12 beat 2.5", 128, 4, 0, (11 * 4 + 1.5) * 60000.0 / 128},
        {"bar 3", 90, 3, 0, 4000},                    // six beats of 2/3 s
        {"bar 2 beat 1", 60, 4, 250, 4250},
        {"bar   4   beat 4", 60, 4, 0, 15000},        // blanks between the words
    };
    for (const auto& row : rows) {
        MusicalTempo tempo;
        tempo.bpm = row.bpm;
        tempo.beatsPerBar = row.beatsPerBar;
        tempo.firstBeatMs = row.firstBeatMs;
        double ms = -1;
        std::string problem;
        EXPECT_TRUE(ParseMusicalTime(row.text, tempo, ms, problem)) << row.text << ": " << problem;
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
        const std::string message = errorOf("demo.toml");
        EXPECT_NE(message.find(row.message), std::string::npos) << row.repeat << ": " << message;
        EXPECT_EQ(message.rfind("demo.toml:4:", 0), 0u) << message;
    }
}

// A module whose tempo changes: 16 rows of 0.12 s (speed 6 at 125 bpm), then, from a tempo
// effect of 150 bpm, 32 rows of 0.1 s. Orders and rows, and bars and beats counted in its rows
// (16 a bar, 4 a beat), land where the song reaches them.
std::string tempoChangingModule() {
    ModuleSong song;
    song.channels = 1;
    song.samples = {{.name = "tick", .data = std::vector<int8_t>(64, 0)}};
    ModulePattern first{.rows = 16, .cells = std::vector<ModuleCell>(16)};
    ModulePattern second{.rows = 32, .cells = std::vector<ModuleCell>(32)};
    second.cells[0] = {.effect = 0xF, .param = 150};
    song.patterns = {first, second};
    song.order = {0, 1};
    return WriteModule(song, ModuleFormat::Xm);
}

TEST(MusicalTime, AModulesOrdersRowsBarsAndBeatsFollowItsTempoChanges) {
    TempWorkDir dir;
    std::filesystem::create_directories("my demo/data");
    writeFile("my demo/data/song.xm", tempoChangingModule());
    const struct {
        const char* time;
        int32_t hundredths;
    } rows[] = {
        {"order 0 row 0", 0},     {"order 0 row 5", 60},   {"order 1 row 0", 192},
        {"order 1 row 10", 292},  {"bar 2", 192},          {"bar 2 beat 2", 232},
        {"bar 1 beat 2.5", 72},   {"bar 3 beat 4", 472},
    };
    for (const auto& row : rows) {
        writeFile("my demo/demo.toml", std::string("music = \"data/song.xm\"\n[[scenes]]\nblocks = [{from = \"") + row.time +
                                           "\", to = \"100s\"}]\n");
        DemoModel model;
        ReadDemoSource("my demo/demo.toml", model);
        EXPECT_EQ(model.Scenes[0]->Blocks[0].BlockStart, row.hundredths) << row.time;
    }

    const struct {
        const char* time;
        const char* message;
    } errors[] = {
        {"order 2 row 0", "expected an order the module has (0 to 1), found \"order 2 row 0\""},
        {"order 0 row 16", "expected a row of that order's pattern (0 to 15), found \"order 0 row 16\""},
        {"order 1", "expected \"order N row M\", counted from 0 as trackers count, found \"order 1\""},
        {"bar 4", "expected a bar within the module's song, found \"bar 4\""},
    };
    for (const auto& row : errors) {
        writeFile("my demo/demo.toml", std::string("music = \"data/song.xm\"\n[[scenes]]\nblocks = [{from = \"") + row.time +
                                           "\", to = \"100s\"}]\n");
        EXPECT_EQ(errorOf("my demo/demo.toml"), std::string("my demo/demo.toml:3:19: ") + row.message) << row.time;
    }

    // No module to count in: an error at its place.
    writeFile("demo.toml", "music = \"data/song.ogg\"\n[[scenes]]\nblocks = [{from = \"order 1 row 0\", to = \"100s\"}]\n");
    EXPECT_EQ(errorOf("demo.toml"), "demo.toml:3:19: expected a module as the demo's music for a time in orders and rows, found \"order 1 row 0\"");
}

// A time written back as bars and beats, and as orders and rows, reads back as that time.
TEST(MusicalTime, PositionsWrittenFromATimeReadBackAsIt) {
    MusicalTempo tempo{.bpm = 128, .beatsPerBar = 3, .firstBeatMs = 250, .module = {}};
    const double beatMs = 60000.0 / 128;
    const struct {
        double ms;
        const char* text;
    } fromBpm[] = {
        {250, "bar 1 beat 1"},
        {250 + 2 * beatMs, "bar 1 beat 3"},
        {250 + 3 * beatMs, "bar 2 beat 1"},
        {250 + 34.5 * beatMs, "bar 12 beat 2.5"},
        {250 + 34.25 * beatMs, "bar 12 beat 2.25"},
        {250 + 0.0004 * beatMs, "bar 1 beat 1"},          // rounds down to the beat
        {250 + 2.9996 * beatMs, "bar 2 beat 1"},          // rounds up across the bar line
        {250 + 1.1234 * beatMs, "bar 1 beat 2.123"},
        {100, ""},                                       // before bar 1
    };
    for (const auto& row : fromBpm) {
        const std::string text = BarsAndBeatsText(row.ms, tempo);
        EXPECT_EQ(text, row.text) << row.ms;
        EXPECT_EQ(OrderAndRowText(row.ms, tempo), "") << "no module";
        if (text.empty()) continue;
        double ms = -1;
        std::string problem;
        ASSERT_TRUE(ParseMusicalTime(text, tempo, ms, problem)) << text << ": " << problem;
        EXPECT_NEAR(ms, row.ms, 0.0005 * beatMs) << text;
    }
    EXPECT_EQ(BarsAndBeatsText(250 + 34.25 * beatMs, tempo, 1), "bar 12 beat 2.3");
    EXPECT_EQ(BarsAndBeatsText(250 + 34.25 * beatMs, tempo, 0), "bar 12 beat 2");
    EXPECT_EQ(BarsAndBeatsText(1000, MusicalTempo{}), "") << "no tempo";

    // The module changes tempo after order 0: rows of 120 ms, then of 100 ms.
    TempWorkDir dir;
    writeFile("song.xm", tempoChangingModule());
    const ModuleRowTimes module = ProbeModuleRows("song.xm");
    ASSERT_EQ(module.error, "");
    MusicalTempo counted{.module = [&module] { return &module; }};
    const struct {
        double ms;
        const char *bars, *rows;
        bool onRow;  // the time is a row's own
    } fromModule[] = {
        {0, "bar 1 beat 1", "order 0 row 0", true},
        {600, "bar 1 beat 2.25", "order 0 row 5", true},
        {659, "bar 1 beat 2.373", "order 0 row 5", false},  // a fraction of the way to row 6
        {1920, "bar 2 beat 1", "order 1 row 0", true},
        {2920, "bar 2 beat 3.5", "order 1 row 10", true},
        {4920, "bar 3 beat 4.5", "order 1 row 30", true},
        {5070, "bar 3 beat 4.875", "order 1 row 31", false},  // past the last row, its step the one before
        {9000, "", "order 1 row 31", false},                  // past the song: no bar
    };
    for (const auto& row : fromModule) {
        EXPECT_EQ(BarsAndBeatsText(row.ms, counted), row.bars) << row.ms;
        EXPECT_EQ(OrderAndRowText(row.ms, counted), row.rows) << row.ms;
        for (const std::string& text : {std::string(row.bars), row.onRow ? std::string(row.rows) : ""}) {
            if (text.empty()) continue;
            double ms = -1;
            std::string problem;
            ASSERT_TRUE(ParseMusicalTime(text, counted, ms, problem)) << text << ": " << problem;
            EXPECT_NEAR(ms, row.ms, 0.0005 * 4 * 120) << text;  // half a thousandth of the longest beat
        }
    }
    // The grid a program asks again and again places beats and times as the texts do.
    const MusicalGrid grid(counted);
    EXPECT_EQ(grid.beatsPerBar(), 4);
    EXPECT_EQ(grid.rows().size(), 48u);
    for (const double ms : {0.0, 659.0, 1920.0, 4920.0, 5070.0}) EXPECT_NEAR(*grid.msOfBeats(*grid.beatsAt(ms)), ms, 1e-6) << ms;
    EXPECT_FALSE(grid.beatsAt(9000)) << "past the song";
    EXPECT_FALSE(grid.msOfBeats(12)) << "bar 4 is past the song";
    // A bpm counts bars and beats by it; the module still gives the rows.
    counted.bpm = 120;
    EXPECT_EQ(BarsAndBeatsText(2920, counted), "bar 2 beat 2.84");
    EXPECT_EQ(OrderAndRowText(2920, counted), "order 1 row 10");
}

}  // namespace
