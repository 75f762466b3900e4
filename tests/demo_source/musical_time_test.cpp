// Times in bars and beats: where each lands on the demo's clock for a tempo, in blocks (rounded
// to the demo file's hundredths) and in track keys (to whole milliseconds).
#include <gtest/gtest.h>

#include <filesystem>

#include "demo_source/command_line_time.h"
#include "demo_source/controller_tracks.h"
#include "demo_source/demo_source.h"
#include "demo_source/musical_time.h"
#include "lib/module_writer/module_writer.h"
#include "tests/support/fixtures/tempo_module.h"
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


TEST(MusicalTime, AModulesOrdersRowsBarsAndBeatsFollowItsTempoChanges) {
    TempWorkDir dir;
    std::filesystem::create_directories("my demo/data");
    writeFile("my demo/data/song.xm", TempoChangingModule());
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

    // The module changed on disk is read again, though its rows were read before in this process.
    ModuleSong faster;
    faster.channels = 1;
    faster.speed = 3;  // rows of 0.06 s
    faster.samples = {{.name = "tick", .data = std::vector<int8_t>(64, 0)}};
    faster.patterns = {{.rows = 16, .cells = std::vector<ModuleCell>(16)}};
    faster.order = {0};
    writeFile("my demo/data/song.xm", WriteModule(faster, ModuleFormat::Xm));
    writeFile("my demo/demo.toml", "music = \"data/song.xm\"\n[[scenes]]\nblocks = [{from = \"order 0 row 5\", to = \"100s\"}]\n");
    DemoModel changed;
    ReadDemoSource("my demo/demo.toml", changed);
    EXPECT_EQ(changed.Scenes[0]->Blocks[0].BlockStart, 30);
    writeFile("my demo/data/song.xm", TempoChangingModule());

    // A tool's --from and --to count by the same tempo, the module read through the source.
    writeFile("my demo/demo.toml", "music = \"data/song.xm\"\n");
    const std::optional<MusicalTempo> tempo = SourceTempo("my demo/demo.toml");
    ASSERT_TRUE(tempo);
    double seconds = 0;
    std::string problem;
    EXPECT_TRUE(ReadCommandLineTime("--from", "order 1 row 10", &*tempo, seconds, problem)) << problem;
    EXPECT_DOUBLE_EQ(seconds, 2.92);
    EXPECT_FALSE(ReadCommandLineTime("--to", "order 2 row 0", &*tempo, seconds, problem));
    EXPECT_EQ(problem, "--to 'order 2 row 0': expected an order the module has (0 to 1), found \"order 2 row 0\"");
    EXPECT_FALSE(SourceTempo("my demo/none.toml")) << "no source there";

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
    writeFile("song.xm", TempoChangingModule());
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

namespace {

// Three channels over the same tempo change: 16 rows of 0.12 s, then 32 of 0.1 s (from 1.92 s).
// Channel 1 strikes rows 0 and 4 with instrument 1, ends its note at row 8 (key off), strikes
// row 12 with instrument 2 and order 1 row 0 with no instrument (so 2 again), and order 1 row 8
// with instrument 1; channel 2 strikes row 2 with instrument 2; channel 3 plays nothing.
std::string notesModule() {
    ModuleSong song;
    song.channels = 3;
    song.samples = {{.name = "one", .data = std::vector<int8_t>(64, 0)}, {.name = "two", .data = std::vector<int8_t>(64, 0)}};
    ModulePattern first{.rows = 16, .cells = std::vector<ModuleCell>(16 * 3)};
    ModulePattern second{.rows = 32, .cells = std::vector<ModuleCell>(32 * 3)};
    auto cell = [](ModulePattern& pattern, int row, int channel) -> ModuleCell& { return pattern.cells[static_cast<size_t>(row * 3 + channel - 1)]; };
    cell(first, 0, 1) = {.note = 49, .sample = 1};
    cell(first, 4, 1) = {.note = 49};
    cell(first, 8, 1) = {.note = 97};
    cell(first, 12, 1) = {.note = 49, .sample = 2};
    cell(first, 2, 2) = {.note = 49, .sample = 2};
    cell(second, 0, 1) = {.note = 52};
    cell(second, 0, 2) = {.effect = 0xF, .param = 150};
    cell(second, 8, 1) = {.note = 49, .sample = 1};
    song.patterns = {first, second};
    song.order = {0, 1};
    return WriteModule(song, ModuleFormat::Xm);
}

std::vector<int32_t> timesOf(const ControllerTrack& track) {
    std::vector<int32_t> times;
    for (const ControllerKey& key : track.keys) times.push_back(key.ms);
    return times;
}

}  // namespace

// Keys written from 0 put once from every note of a channel or an instrument, at the time the
// song reaches its row; a note cuts the keys of the one before that would reach it.
TEST(MusicalTime, ATracksKeysFollowTheNotesOfAChannelOrAnInstrument) {
    TempWorkDir dir;
    std::filesystem::create_directories("data");
    writeFile("data/song.xm", notesModule());
    const char* const keys = "keys = [[\"0s\", 1.0, \"step\"], [\"0.5s\", 0.0]]\n";
    const struct {
        const char* notes;
        std::vector<int32_t> times;
    } rows[] = {
        // Notes at 0, 480, 1440, 1920 and 2720 ms; the key off at 960 ms strikes none.
        {"{channel = 1}", {0, 480, 980, 1440, 1920, 2420, 2720, 3220}},
        {"{instrument = 2}", {240, 740, 1440, 1920, 2420}},  // channel 1's row 0 of order 1 keeps instrument 2
        {"{instrument = 1}", {0, 480, 980, 2720, 3220}},
        {"{channel = 1, from = \"order 0 row 4\", to = \"order 1 row 8\"}", {480, 980, 1440, 1920, 2420}},
        {"{channel = 1, from = \"1.5s\"}", {1920, 2420, 2720, 3220}},
        // A beat is 4 rows of 0.12 s: the note there is not followed, so it cuts nothing either.
        {"{channel = 1, to = \"bar 1 beat 2\"}", {0, 500}},
    };
    for (const auto& row : rows) {
        writeFile("demo.toml", std::string("music = \"data/song.xm\"\n[[track]]\nname = \"hit\"\n") + keys + "notes = " + row.notes + "\n");
        DemoModel model;
        DemoSourcePlaces places;
        std::vector<ControllerTrack> tracks;
        ReadDemoSource("demo.toml", model, &places, &tracks);
        ASSERT_EQ(tracks.size(), 1u) << row.notes;
        EXPECT_EQ(timesOf(tracks[0]), row.times) << row.notes;
        EXPECT_EQ(tracks[0].keys[0].ease, VANTOR2_STEP);
        EXPECT_TRUE(places.warnings.empty()) << row.notes;
    }
}

TEST(MusicalTime, NotesThatAreNotThereAreAWarningAndTheirMistakesErrors) {
    TempWorkDir dir;
    std::filesystem::create_directories("data");
    writeFile("data/song.xm", notesModule());
    auto source = [](const std::string& notes, const std::string& music = "music = \"data/song.xm\"\n") {
        return music + "[[track]]\nname = \"hit\"\nkeys = [[\"0s\", 1.0]]\n" + notes + "\n";
    };
    // Channel 3 plays nothing, and channel 2 nothing after its one note: the track is left out.
    const struct {
        const char* notes;
        const char* warning;
    } empty[] = {
        {"notes = {channel = 3}", "expected notes of channel 3, found none: track \"hit\" is left out"},
        {"notes = {channel = 2, from = \"1s\"}", "expected notes of channel 2 between from and to, found none: track \"hit\" is left out"},
    };
    for (const auto& row : empty) {
        writeFile("demo.toml", source(row.notes));
        DemoModel model;
        DemoSourcePlaces places;
        std::vector<ControllerTrack> tracks;
        ReadDemoSource("demo.toml", model, &places, &tracks);
        EXPECT_TRUE(tracks.empty()) << row.notes;
        ASSERT_EQ(places.warnings.size(), 1u) << row.notes;
        EXPECT_EQ(places.warnings[0].message, row.warning);
        EXPECT_EQ(places.warnings[0].place.line, 5);
        EXPECT_EQ(places.warnings[0].place.column, 9);
    }

    const struct {
        std::string source;
        const char* error;
    } errors[] = {
        {source("notes = {channel = 4}"), "demo.toml:5:20: expected a channel of the module, counted from 1 (1 to 3), found 4"},
        {source("notes = {instrument = 0}"), "demo.toml:5:23: expected an instrument of the module, counted from 1 (1 to 2), found 0"},
        {source("notes = {channel = 1, instrument = 1}"), "demo.toml:5:9: expected the notes of a channel or of an instrument, found both"},
        {source("notes = {from = \"0s\"}"), "demo.toml:5:9: expected notes with a channel or an instrument, found none for 'channel' or 'instrument'"},
        {source("notes = {channel = 1}\nrepeat = {every = \"1s\", from = \"0s\", to = \"4s\"}"),
         "demo.toml:6:10: expected a track's keys to repeat at steps (repeat) or at notes (notes), found both"},
        {source("notes = {channel = 1, from = \"2s\", to = \"1s\"}"), "demo.toml:5:41: expected the end of the notes after their start"},
        {source("notes = {channel = 1}", ""), "demo.toml:4:9: expected a module as the demo's music for keys at its notes, found no music"},
        {source("notes = {channel = 1}", "music = \"data/song.ogg\"\n"),
         "demo.toml:5:9: expected a module as the demo's music for keys at its notes, found \"data/song.ogg\" (cannot read it)"},
    };
    for (const auto& row : errors) {
        writeFile("demo.toml", row.source);
        const std::string message = errorOf("demo.toml");
        EXPECT_EQ(message.substr(0, std::string(row.error).size()), row.error) << row.source;
    }
}
