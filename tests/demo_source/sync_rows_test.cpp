// A sync editor's rows and the demo's milliseconds, both ways, and the editor's tracks written
// into a source's [[track]] tables with the rest of the source kept to the byte.
#include <gtest/gtest.h>

#include "demo_source/demo_input.h"
#include "demo_source/save_tracks.h"
#include "demo_source/sync_rows.h"
#include "tests/support/fixtures/temp_dir.h"

namespace {

// Rows and milliseconds are converted in both directions, and the way back has to allow for the
// rounding of the way there.
TEST(SyncRows, RowsStandAtRoundedTimesAndEachTimePlaysTheLastRowAtOrBeforeIt) {
    struct Case {
        SyncTiming timing;
        int64_t row;
        int32_t ms;
    };
    // 120 bpm, 8 a beat: 62.5 ms, halves rounded away from zero; 125 bpm, 4 a beat: 120 ms;
    // 150 bpm, 8 a beat: 50 ms; 7 rows a beat at 100 bpm: 85.714... ms.
    const Case cases[] = {
        {{120, 8}, 0, 0},  {{120, 8}, 1, 63},   {{120, 8}, 2, 125},   {{120, 8}, 3, 188}, {{120, 8}, 16, 1000},
        {{125, 4}, 5, 600}, {{150, 8}, 7, 350}, {{100, 7}, 1, 86},    {{100, 7}, 6, 514}, {{100, 7}, 7, 600},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.timing.bpm) + " bpm, row " + std::to_string(c.row));
        EXPECT_EQ(SyncRowMs(c.row, c.timing), c.ms);
        // Dividing the time by the row length would miss here: at 100 bpm and 7 rows a beat, row 6
        // stands at 514.29 ms, rounded to 514, and 514 / 85.714 is a little under 6. The row must
        // be found by its rounded time.
        EXPECT_EQ(SyncRowAt(c.ms, c.timing), c.row) << "a row's own time plays it";
        if (c.row > 0) {
            // Row 0 is left out, since the time before it is held at row 0 too, as the check of -5
            // ms below shows.
            EXPECT_EQ(SyncRowAt(c.ms - 1, c.timing), c.row - 1) << "a millisecond before, the row before";
        }
    }
    EXPECT_EQ(SyncRowAt(-5, {120, 8}), 0);
    // 2^40 rows of 62.5 ms are about 6.9e13 ms, far past int32_t; the result stops at the largest
    // value and does not wrap.
    EXPECT_EQ(SyncRowMs(int64_t{1} << 40, {120, 8}), 2147483647) << "held within the demo's time";
    // Widening 0.1f to double gives 0.10000000149..., so this holds only if the float comes back
    // as the short decimal it stands for.
    EXPECT_EQ(SyncValueOfFloat(0.1f), 0.1);
    // Each field is filled separately: a bpm of 0 counts as not given and takes 140, while the
    // given 6 rows stay.
    const SyncTiming filled = SyncTimingOr({.bpm = 0, .rowsPerBeat = 6}, {.bpm = 140, .rowsPerBeat = 4});
    EXPECT_EQ(filled.bpm, 140);
    EXPECT_EQ(filled.rowsPerBeat, 6);
    EXPECT_EQ(SyncTimingOr({}, {}).rowsPerBeat, 8);
}

TEST(SyncRows, ASourceGivesItsRowsPerBeat) {
    TempWorkDir dir;
    writeFile("demo.toml", "bpm = 128\nrows_per_beat = 4\n");
    const DemoInput input = OpenDemoInput("demo.toml");
    EXPECT_EQ(input.syncTiming().bpm, 128);
    EXPECT_EQ(input.syncTiming().rowsPerBeat, 4);
    writeFile("demo.toml", "rows_per_beat = 0\n");
    try {
        // Has to throw; coming back from it leads to the recorded failure on the next line.
        OpenDemoInput("demo.toml");
        ADD_FAILURE() << "rows_per_beat 0 was taken";
    } catch (const DemoSourceError& error) {
        EXPECT_EQ(error.place().line, 1);
        EXPECT_NE(error.message().find("expected rows_per_beat from 1 to 1000, found 0"), std::string::npos) << error.message();
    }
}

TEST(SaveTracks, KeysGoIntoTheirTablesAndEverythingElseStays) {
    // Decoys for a search that goes by text: "keys = [1]" inside a title, and brackets in comments
    // and quotes in the first table.
    const std::string head = "title = \"keys = [1]\"  # not a track\n\n";
    const std::string source = head +
                               "[[track]]\nname = \"glow\"\nkeys = [ # ] in a comment\n  [\"0s\", 0.0, \"step\"],  # \"]\"\n"
                               "  ['1s', 1.0],\n]\n# between\n"
                               "[[track]]\nname = \"pulse\"\nkeys = [[\"0s\", 1.0]]\nrepeat = {every = \"1s\", from = \"0s\", to = \"4s\"}\n"
                               "[[track]]\nkeys = [[\"2s\", 5.0]]\nname = \"fade\"  # keys first\n";
    // The tracks come in another order than their tables, so they must be matched by name; "spin"
    // has no table and gets a new one at the end.
    const std::vector<ControllerTrack> tracks = {
        {"fade", {{500, 0.25, VANTOR2_SMOOTH}}, {}},
        {"glow", {{0, 1, VANTOR2_LINEAR}, {62, 2, VANTOR2_RAMP}}, {}},
        {"pulse", {{0, 3, VANTOR2_STEP}}, {}},
        {"spin", {{1000, -1, VANTOR2_STEP}}, {}},
    };
    std::vector<std::string> notes;
    const std::string saved = WriteTracksIntoSource(source, tracks, notes);
    // A linear key is written without a word for its shape, the other shapes with one, and 62 ms
    // keeps its thousandths as "0.062s".
    EXPECT_EQ(saved, head +
                         "[[track]]\nname = \"glow\"\nkeys = [\n  [\"0s\", 1.0],\n  [\"0.062s\", 2.0, \"ramp\"],\n]\n# between\n"
                         "[[track]]\nname = \"pulse\"\nkeys = [[\"0s\", 1.0]]\nrepeat = {every = \"1s\", from = \"0s\", to = \"4s\"}\n"
                         "[[track]]\nkeys = [\n  [\"0.5s\", 0.25, \"smooth\"],\n]\nname = \"fade\"  # keys first\n"
                         "\n[[track]]\nname = \"spin\"\nkeys = [\n  [\"1s\", -1.0, \"step\"],\n]\n");
    EXPECT_EQ(notes, std::vector<std::string>{"track 'pulse' repeats its keys, so its table is left as it is"});
    notes.clear();
    EXPECT_EQ(WriteTracksIntoSource(saved, tracks, notes), saved) << "saving again changes nothing";
}

}  // namespace
