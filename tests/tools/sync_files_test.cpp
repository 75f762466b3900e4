// The sync editors' files: both XML forms and a folder of binary tracks read into tracks, the
// project written back, the round trip of keys on rows, and the errors with their places.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "common/demo_file_error.h"
#include "programs/demo/sync_files.h"
#include "tests/support/fixtures/temp_dir.h"

namespace {

// A key in a form that can be compared and printed by the test. Values are compared exactly,
// without a tolerance, so a value that went through a float and was not restored to its decimal
// form shows up.
struct Key {
    int32_t ms;
    double value;
    vantor2_ease ease;
    bool operator==(const Key&) const = default;
};
// Stands in the namespace of Key, where GoogleTest finds it by argument lookup and uses it to
// print keys that differ.
std::ostream& operator<<(std::ostream& out, const Key& k) { return out << k.ms << "ms " << k.value << " " << k.ease; }

// Keeps the order of the track, so the comparisons below also test that keys come out sorted by
// time.
std::vector<Key> keysOf(const ControllerTrack& track) {
    std::vector<Key> keys;
    for (const ControllerKey& k : track.keys) keys.push_back({k.ms, k.value, k.ease});
    return keys;
}

// A binary track file: its count, then each key's row, float value and kind.
std::string trackFile(const std::vector<std::tuple<int32_t, float, uint8_t>>& keys) {
    std::string bytes;
    // Writes the low byte first whatever the byte order of the machine: 8 becomes the bytes 8, 0,
    // 0, 0.
    auto put32 = [&](uint32_t v) {
        for (int i = 0; i < 4; ++i) bytes += static_cast<char>(v >> (8 * i) & 0xff);
    };
    put32(static_cast<uint32_t>(keys.size()));
    for (const auto& [row, value, kind] : keys) {
        put32(static_cast<uint32_t>(row));
        uint32_t bits;
        // Copies the bit pattern of the float; a cast to an integer would convert the value and
        // turn 0.1 into 0.
        std::memcpy(&bits, &value, sizeof bits);
        put32(bits);
        // The kind takes one byte, so a key is 9 bytes and a file of n keys is 4 + 9n.
        bytes += static_cast<char>(kind);
    }
    return bytes;
}

// Returns an empty text when the file is read without an error. Only DemoFileError is caught;
// another kind of exception passes on and fails the test.
std::string errorOf(const std::string& path, SyncTiming timing, const std::string& prefix = "") {
    try {
        ReadSyncFile(path, timing, prefix);
    } catch (const DemoFileError& error) {
        return error.what();
    }
    return "";
}

TEST(SyncFiles, BothProjectFormsReadIntoTracksAtTheirRowsTimes) {
    if (!ReadsSyncXml()) GTEST_SKIP() << "this build reads no XML";
    TempWorkDir dir;
    // 120 bpm at 8 rows a beat: a row is 62.5 ms.
    writeFile("plain.rocket", R"(<?xml version="1.0" encoding="utf-8"?>
<sync rows="128">
  <tracks>
    <track name="camera:x">
      <key row="0" value="0" interpolation="2"/>
      <key row="16" value="1.5" interpolation="0"/>
      <key row="3" value="-2" interpolation="3"/>
    </track>
    <track name="glow"><key row="1" value="0.1" interpolation="1"/></track>
  </tracks>
</sync>
)");
    SyncTracks read = ReadSyncFile("plain.rocket", {.bpm = 120});
    ASSERT_EQ(read.tracks.size(), 2u);
    EXPECT_EQ(read.tracks[0].name, "camera.x") << "the editor's group separator";
    // Rows 0, 16 and 3 stand in that order in the file and come out by time. Row 3 is at 187.5 ms,
    // which rounds up to 188, and row 16 at 1000. Interpolation 0 to 3 reads as step, linear,
    // smooth and ramp.
    EXPECT_EQ(keysOf(read.tracks[0]), (std::vector<Key>{{0, 0, VANTOR2_SMOOTH}, {188, -2, VANTOR2_RAMP}, {1000, 1.5, VANTOR2_STEP}}));
    EXPECT_EQ(keysOf(read.tracks[1]), (std::vector<Key>{{63, 0.1, VANTOR2_LINEAR}}));
    // Neither the file nor the call gives the rows of a beat, so this is the default of 8.
    EXPECT_EQ(read.timing.rowsPerBeat, 8);

    // The other form carries its own tempo, which the command line still overrides.
    writeFile("own.rocket", R"(<?xml version="1.0"?>
<rootElement>
  <tracks rowsPerBeat="4" beatsPerMin="150" startRow="0" endRow="1000">
    <track name="fade" folded="0" color="ffb27474"><key row="10" value="1" interpolation="1"/></track>
  </tracks>
</rootElement>
)");
    read = ReadSyncFile("own.rocket", {});
    EXPECT_EQ(read.timing.bpm, 150);
    EXPECT_EQ(keysOf(read.tracks[0]), (std::vector<Key>{{1000, 1, VANTOR2_LINEAR}}));  // 10 rows of 100 ms
    // Only the tempo is overridden; the 4 rows a beat still come from the file. A beat at 75 bpm
    // is 800 ms, a row 200 ms, and row 10 is at 2000 ms.
    read = ReadSyncFile("own.rocket", {.bpm = 75});
    EXPECT_EQ(keysOf(read.tracks[0]), (std::vector<Key>{{2000, 1, VANTOR2_LINEAR}}));
}

TEST(SyncFiles, AFolderOfTrackFilesReadsEachFileAsATrack) {
    TempWorkDir dir;
    std::filesystem::create_directories("sync");
    // The prefix and its underscore are dropped from the name, and -3a is the hexadecimal code of
    // the colon, which becomes the dot of camera.x as in the XML form.
    writeFile("sync/demo_camera-3ax.track", trackFile({{0, 0.0f, 1}, {8, 0.1f, 2}}));
    writeFile("sync/demo_glow.track", trackFile({{4, 2.0f, 0}}));
    writeFile("sync/other_glow.track", trackFile({{4, 9.0f, 0}}));  // another demo's
    // At 120 bpm and 4 rows a beat a row is 125 ms, so row 8 falls at 1000 ms and row 4 at 500.
    // The prefix leaves out the third file.
    const SyncTracks read = ReadSyncFile("sync", {.bpm = 120, .rowsPerBeat = 4}, "demo");
    ASSERT_EQ(read.tracks.size(), 2u);
    EXPECT_EQ(read.tracks[0].name, "camera.x");
    EXPECT_EQ(keysOf(read.tracks[0]), (std::vector<Key>{{0, 0, VANTOR2_LINEAR}, {1000, 0.1, VANTOR2_SMOOTH}}))
        << "0.1 as a float reads as 0.1, the value the editor showed";
    EXPECT_EQ(keysOf(read.tracks[1]), (std::vector<Key>{{500, 2, VANTOR2_STEP}}));
}

TEST(SyncFiles, TheProjectWrittenReadsBackToTheSameKeysAndSaysWhatIsBetweenRows) {
    if (!ReadsSyncXml()) GTEST_SKIP() << "this build reads no XML";
    TempWorkDir dir;
    const SyncTiming timing{.bpm = 120, .rowsPerBeat = 8};
    std::vector<ControllerTrack> tracks(2);
    tracks[0].name = "glow";
    // The times are those of rows 0, 1 and 16 at 62.5 ms a row. Row 1 is at 62.5 and rounds to 63,
    // so the key at 63 ms counts as on its row and gives no note.
    tracks[0].keys = {{0, 0.25, VANTOR2_SMOOTH}, {63, -1e-3, VANTOR2_STEP}, {1000, 3, VANTOR2_RAMP}};
    tracks[1].name = "odd&name";  // not a track name of ours, but written as the editor takes it
    // 40 ms is 0.64 of a row, nearest to row 1, so the key moves to 63 ms and the note says so.
    tracks[1].keys = {{40, 1, VANTOR2_LINEAR}};
    std::vector<std::string> notes;
    const std::string xml = WriteSyncProject(tracks, timing, &notes);
    ASSERT_EQ(notes.size(), 1u);
    EXPECT_EQ(notes[0], "track 'odd&name': the key at 40 ms is between rows; written at row 1 (63 ms)");
    EXPECT_NE(xml.find("<track name=\"odd&amp;name\">"), std::string::npos) << xml;

    // The reader refuses a name with an ampersand, and the moved key would not come back at 40 ms,
    // so the round trip uses the first track alone.
    tracks.pop_back();
    writeFile("out.rocket", WriteSyncProject(tracks, timing, nullptr));
    const SyncTracks back = ReadSyncFile("out.rocket", timing);
    ASSERT_EQ(back.tracks.size(), 1u);
    EXPECT_EQ(keysOf(back.tracks[0]), keysOf(tracks[0]));

    // A project's own tempo, however odd, writes back: 1e300 rows a beat at 1e-300 bpm, a minute a row.
    const SyncTracks odd = ReadSyncProject(
        "odd.rocket", R"(<rootElement><tracks rowsPerBeat="1e300" beatsPerMin="1e-300"><track name="a"><key row="3" value="2"/></track></tracks></rootElement>)",
        {});
    // The two factors multiply to 1 row a minute, so row 3 is at 180000 ms. The row count is 3 for
    // the last row, 1000000 for the capped beat, and 1 because rows count from 0.
    const std::string oddXml = WriteSyncProject(odd.tracks, odd.timing, nullptr);
    EXPECT_NE(oddXml.find("<sync rows=\"1000004\">"), std::string::npos) << "the last row and a beat of at most a million:\n" << oddXml;
    // The written form carries no tempo, so the timing must be handed over again. The key named no
    // interpolation and reads as a step.
    EXPECT_EQ(keysOf(ReadSyncProject("again.rocket", oddXml, odd.timing).tracks[0]), (std::vector<Key>{{180000, 2, VANTOR2_STEP}}));
}

TEST(SyncFiles, RefusesWhatItCannotReadWithTheFileAndWhatWasExpected) {
    TempWorkDir dir;
    std::filesystem::create_directories("short");
    // Ten bytes hold the count, which says 1, and 6 of the 9 bytes of that key.
    writeFile("short/a.track", trackFile({{0, 1.0f, 1}}).substr(0, 10));
    std::filesystem::create_directories("kind");
    writeFile("kind/a.track", trackFile({{0, 1.0f, 7}}));
    std::filesystem::create_directories("empty");
    // Two cases rest on arithmetic. At 60000 bpm and 8 rows a beat a row is 0.125 ms, so rows 1
    // and 2 both round to 0 ms. And 1e-300 times 1e-300 is too small for a double and becomes 0,
    // which leaves a row without a finite length.
    const struct {
        const char* what;
        std::string path, text;
        SyncTiming timing;
        std::string error;
    } rows[] = {
        {"no tempo", "plain.rocket", "<sync><tracks/></sync>", {}, "plain.rocket: the file gives no tempo: give it with --bpm"},
        {"not XML", "broken.rocket", "<sync><tracks>\n<track name=\"a\">\n</sync>", {.bpm = 120},
         "broken.rocket:3: expected well-formed XML, found 'mismatched tag'"},
        {"another document", "other.rocket", "<html/>", {.bpm = 120}, "other.rocket:1: expected a <sync> or <rootElement> project, found 'html'"},
        {"a row below 0", "row.rocket", "<sync><tracks><track name=\"a\">\n<key row=\"-1\" value=\"1\"/></track></tracks></sync>",
         {.bpm = 120}, "row.rocket:2: expected a row of 0 or more, found '-1'"},
        {"a value that is none", "value.rocket", "<sync><tracks><track name=\"a\"><key row=\"1\" value=\"nan\"/></track></tracks></sync>",
         {.bpm = 120}, "value.rocket:1: expected a decimal number as the key's value, found 'nan'"},
        {"a name of ours it cannot be", "name.rocket", "<sync><tracks>\n<track name=\"a b\"><key row=\"1\" value=\"1\"/></track></tracks></sync>",
         {.bpm = 120}, "name.rocket:2: expected a track name of letters, digits, _ . - and :, found 'a b'"},
        {"a track twice", "twice.rocket",
         "<sync><tracks>\n<track name=\"a\"><key row=\"1\" value=\"1\"/></track>\n<track name=\"a\"><key row=\"1\" value=\"1\"/></track></tracks></sync>",
         {.bpm = 120}, "twice.rocket:3: expected each track once, found 'a'"},
        {"rows closer than a millisecond", "fast.rocket",
         "<sync><tracks><track name=\"a\"><key row=\"1\" value=\"1\"/><key row=\"2\" value=\"1\"/></track></tracks></sync>",
         {.bpm = 60000, .rowsPerBeat = 8}, "fast.rocket:1: expected each key on a millisecond of its own"},
        {"a tempo whose rows never end", "slow.rocket",
         "<rootElement><tracks rowsPerBeat=\"1e-300\" beatsPerMin=\"1e-300\"><track name=\"a\"><key row=\"0\" value=\"1\"/></track></tracks></rootElement>",
         {}, "slow.rocket: expected a tempo at which a row lasts a finite time, found '1e-300 bpm at 1e-300 rows a beat'"},
        {"a cut track file", "short", "", {.bpm = 120}, "short/a.track: expected 1 keys of 9 bytes after the count, found '6 bytes'"},
        {"a kind past ramp", "kind", "", {.bpm = 120}, "kind/a.track: expected a key kind from 0 to 3, found '7'"},
        {"a folder without tracks", "empty", "", {.bpm = 120}, "empty: expected .track files"},
    };
    for (const auto& row : rows) {
        const bool xml = row.path.ends_with(".rocket");
        // A build without XML still runs the folder cases, which need no parser.
        if (xml && !ReadsSyncXml()) continue;
        if (xml) writeFile(row.path, row.text);
        const std::string error = errorOf(row.path, row.timing);
        // The error has to begin with the expected text, and more may follow it. An empty result,
        // from a file read without complaint, fails too.
        EXPECT_EQ(error.rfind(row.error, 0), 0u) << row.what << ": " << error;
    }
}

}  // namespace
