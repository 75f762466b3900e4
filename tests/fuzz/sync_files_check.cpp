/*
 * Gives the input to one of two sync readers and judges it by the outcome. A DemoFileError goes to
 * placeProblem, which checks its wording and its line; a result goes to tracksProblem and then to
 * roundTripProblem. That order matters, as the round trip compares values with ==, which needs the
 * finite numbers tracksProblem has made sure of. Exceptions of other types are not caught here.
 */
#include "tests/fuzz/sync_files_check.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <set>
#include <string_view>

#include "common/demo_file_error.h"
#include "programs/demo/sync_files.h"

namespace {

constexpr const char* kProject = "sync/demo.rocket";
constexpr const char* kTrack = "sync/demo_track.track";

// What the command line takes (above 0, at most 100000), the odd ones among them.
constexpr double kBpm[] = {0, 120, 60, 174.5, 100000, 0.01, 33.333333, 1};
// Both tables need eight entries, because CheckSyncFiles picks from them with three bits, 0 to 7.
constexpr double kRowsPerBeat[] = {0, 8, 4, 3, 1, 100000, 0.5, 6.25};

std::string placeProblem(const DemoFileError& error, const std::string& path, std::string_view text, bool lines) {
    const std::string message = error.what();
    if (message.find_first_of("\r\n") != std::string::npos) return "a refusal of more than one line: " + message;
    if (message.compare(0, path.size(), path) != 0) return "a refusal that does not name the file: " + message;
    if (error.line() == 0) return message.compare(path.size(), 2, ": ") == 0 ? "" : "a refusal without its place: " + message;
    if (!lines) return "a line in a file that has none: " + message;
    // XML breaks lines at "\r\n", "\r" and "\n" alike.
    long most = 1;
    // A "\r" directly before "\n" is passed over and the "\n" counts for both: "a\r\nb\rc" has
    // three lines.
    for (size_t i = 0; i < text.size(); ++i)
        if (text[i] == '\n' || (text[i] == '\r' && (i + 1 == text.size() || text[i + 1] != '\n'))) ++most;
    if (error.line() < 1 || error.line() > most) return "a refusal at a line outside the text: " + message;
    return "";
}

std::string tracksProblem(const SyncTracks& read) {
    // Written as a negated whole so that a NaN, for which > 0 is false, is caught too.
    if (!(read.timing.bpm > 0 && std::isfinite(read.timing.bpm) && read.timing.rowsPerBeat > 0 &&
          std::isfinite(read.timing.rowsPerBeat)))
        return "a tempo that is none";
    std::set<std::string> names;
    for (const ControllerTrack& track : read.tracks) {
        if (!IsTrackName(track.name)) return "a track name that is not ours: " + track.name;
        if (!names.insert(track.name).second) return "a track read twice: " + track.name;
        if (track.keys.empty()) return "a track without keys: " + track.name;
        for (size_t k = 0; k < track.keys.size(); ++k) {
            const ControllerKey& key = track.keys[k];
            if (key.ms < 0) return "a key before the demo's start in " + track.name;
            // Times must rise strictly; two keys on one millisecond are as wrong as two in
            // reverse.
            if (k > 0 && key.ms <= track.keys[k - 1].ms) return "keys out of order or on one millisecond in " + track.name;
            if (!std::isfinite(key.value)) return "a value that is no number in " + track.name;
            if (key.ease < VANTOR2_STEP || key.ease > VANTOR2_RAMP) return "a kind of key past ramp in " + track.name;
        }
    }
    return "";
}

bool sameKeys(const ControllerTrack& a, const ControllerTrack& b) {
    return a.name == b.name && std::equal(a.keys.begin(), a.keys.end(), b.keys.begin(), b.keys.end(),
                                          [](const ControllerKey& x, const ControllerKey& y) {
                                              return x.ms == y.ms && x.value == y.value && x.ease == y.ease;
                                          });
}

// Written at the tempo read and read again: the same tracks, every key on its row.
std::string roundTripProblem(const SyncTracks& read) {
    if (!ReadsSyncXml()) return "";
    std::vector<std::string> notes;
    const std::string written = WriteSyncProject(read.tracks, read.timing, &notes);
    // The keys came from whole rows at this same tempo, so any note from the writer means a time
    // was not carried over exactly.
    if (!notes.empty()) return "a key read from a row written between rows: " + notes.front();
    SyncTracks back;
    // Caught here because the caller's try encloses this call: its handler would take the error
    // for a refusal of the input and check it against the wrong path and text.
    try {
        back = ReadSyncProject("written.rocket", written, read.timing);
    } catch (const DemoFileError& error) {
        return std::string("what was read, written back, is refused: ") + error.what();
    }
    if (!std::equal(read.tracks.begin(), read.tracks.end(), back.tracks.begin(), back.tracks.end(), sameKeys))
        return "what was read, written back, reads into other tracks:\n" + written;
    return "";
}

}  // namespace

std::string CheckSyncFiles(const uint8_t* data, size_t size) {
    if (size == 0) return "";
    const bool trackFile = data[0] & 1;
    // A first byte of 0x23 means a .track file (bit 0), bpm entry 1, which is 120, and rows entry
    // 2, which is 4. Bit 7 is not used.
    const SyncTiming given{kBpm[data[0] >> 1 & 7], kRowsPerBeat[data[0] >> 4 & 7]};
    std::string_view rest(reinterpret_cast<const char*>(data + 1), size - 1);
    const std::string path = trackFile ? kTrack : kProject;
    try {
        SyncTracks read;
        if (trackFile) {
            const size_t nul = rest.find('\0');
            // Without a NUL the name is "track" and all the remaining bytes are the file's text.
            const std::string stem(nul == std::string_view::npos ? "track" : rest.substr(0, nul));
            if (nul != std::string_view::npos) rest.remove_prefix(nul + 1);
            read.tracks.push_back(ReadSyncTrack(path, stem, rest, given));
            // ReadSyncTrack returns a single track, so the tempo that the two checks below need is
            // set here.
            read.timing = SyncTimingOr(given, {});
        } else {
            read = ReadSyncProject(path, rest, given);
        }
        if (std::string problem = tracksProblem(read); !problem.empty()) return problem;
        return roundTripProblem(read);
    } catch (const DemoFileError& error) {
        return placeProblem(error, path, rest, !trackFile);
    }
}
