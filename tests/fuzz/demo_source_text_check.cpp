/*
 * Reads bytes as a demo source and, when they parse, pushes the result through a chain of
 * conversions: model to demo file, demo file to source, that source to a second model and demo
 * file. Each stage takes the output of the one before, and the two demo files are compared byte
 * for byte. Controller tracks travel beside the model and get a further comparison through the
 * plug-ins' library. The first rule broken ends the run with its text.
 */
#include "tests/fuzz/demo_source_text_check.h"

#include <algorithm>
#include <cmath>
#include <exception>
#include <string_view>
#include <vector>

#include "common/demo_file_error.h"
#include "demo_source/controller_tracks.h"
#include "demo_source/demo_source.h"
#include "tests/fuzz/memory_file.h"
#include "tests/support/fixtures/model_text.h"

namespace {

const char* const kName = "demo.toml";

// The place an error names must be in the text: a line from 1 to one past the last, a column
// from 1 (the end of a text that lacks its last line feed is a place too).
std::string checkRefusal(const DemoSourceError& e, std::string_view text) {
    const std::string what = e.what();
    if (what.find('\n') != std::string::npos || what.find('\r') != std::string::npos)
        return "an error of more than one line: " + what;
    const SourcePlace at = e.place();
    // One more than the line feeds: "a\nb" gives 2, and so does "a\n", which lets an error point
    // just past the last line feed.
    const long lines = static_cast<long>(std::count(text.begin(), text.end(), '\n')) + 1;
    if (at.line < 1 || at.line > lines || at.column < 1) return "an error without a place in the text: " + what;
    const std::string start = std::string(kName) + ":" + std::to_string(at.line) + ":" + std::to_string(at.column) + ": ";
    if (what.compare(0, start.size(), start) != 0) return "an error that does not start with its place: " + what;
    if (e.message().empty()) return "an error that says nothing: " + what;
    return "";
}

// Tracks and keys are compared position by position, so order matters; the size tests come first
// to keep the indexing of b in range.
bool sameTracks(const std::vector<ControllerTrack>& a, const std::vector<ControllerTrack>& b) {
    if (a.size() != b.size()) return false;
    for (size_t t = 0; t < a.size(); ++t) {
        if (a[t].name != b[t].name || a[t].keys.size() != b[t].keys.size()) return false;
        for (size_t k = 0; k < a[t].keys.size(); ++k) {
            const ControllerKey& x = a[t].keys[k];
            const ControllerKey& y = b[t].keys[k];
            // Bit for bit: -0 and 0 differ too.
            if (x.ms != y.ms || x.ease != y.ease || std::signbit(x.value) != std::signbit(y.value) || x.value != y.value)
                return false;
        }
    }
    return true;
}

// The tracks as the plug-ins' library reads the text of data/controllers.txt.
std::string checkControllersText(const std::vector<ControllerTrack>& tracks) {
    const std::string text = WriteControllersText(tracks);
    vantor2_controllers* set = vantor2_controllers_create();
    std::string broken;
    // Set before the read so that its refusals reach broken. The callback captures nothing and
    // gets broken through the user pointer; it keeps the first message and drops later ones.
    vantor2_controllers_set_report(set, [](void* user, int, const char* message) {
        auto* out = static_cast<std::string*>(user);
        if (out->empty()) *out = std::string("the controller file written is refused: ") + message;
    }, &broken);
    vantor2_controllers_read_text(set, text.data(), text.size(), "data/controllers.txt");
    std::vector<ControllerTrack> back;
    for (int t = 0; t < vantor2_controllers_count(set); ++t) {
        ControllerTrack& track = back.emplace_back();
        track.name = vantor2_controllers_name(set, t);
        for (int k = 0; k < vantor2_controllers_key_count(set, t); ++k) {
            const vantor2_key key = vantor2_controllers_key(set, t, k);
            track.keys.push_back({key.time_ms, key.value, key.ease});
        }
    }
    // The tracks were gathered into back first, because the set cannot be asked for anything after
    // this.
    vantor2_controllers_destroy(set);
    if (broken.empty() && !sameTracks(tracks, back)) broken = "the controller file written reads into other tracks";
    return broken;
}

}  // namespace

std::string CheckDemoSourceText(const uint8_t* data, size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    DemoModel model;
    std::vector<ControllerTrack> tracks;
    try {
        ReadDemoSourceText(text, kName, model, nullptr, &tracks);
    } catch (const DemoSourceError& e) {
        return checkRefusal(e, text);
    } catch (const std::exception& e) {
        // DemoSourceError is the one accepted way to refuse a text, so its handler stands first
        // and any other standard exception counts as a finding.
        return std::string("reading threw something other than DemoSourceError: ") + e.what();
    }

    // build(S): what reads must be written, as vantor2-demo build writes it.
    std::string built;
    try {
        built = WriteDemoFile(model);
    } catch (const std::exception& e) {
        return std::string("a source that reads cannot be built: ") + e.what();
    }

    // unbuild(build(S)), with S's tracks as unbuild finds them beside the demo file.
    static MemoryFile file;
    const std::string& path = file.write(built.data(), built.size());
    std::string source;
    try {
        DemoModel read;
        DemoSourceLines lines;
        ReadDemoFile(path, read, {}, &lines);
        // The track tables are appended to the source so that the next read fills tracksAgain from
        // the same text.
        source = WriteDemoSource(read, &lines) + WriteTrackTables(tracks);
    } catch (const DemoFileError& e) {
        return std::string("the demo file built is refused: ") + e.what();
    }

    DemoModel again;
    std::vector<ControllerTrack> tracksAgain;
    std::string rebuilt;
    try {
        ReadDemoSourceText(source, kName, again, nullptr, &tracksAgain);
        rebuilt = WriteDemoFile(again);
    } catch (const std::exception& e) {
        return std::string("the source written back does not build: ") + e.what() + "\n--- source\n" + source;
    }
    // The bytes decide the verdict; the two model descriptions are there to show where the results
    // part.
    if (rebuilt != built) {
        return "build(unbuild(build(S))) differs from build(S):\n--- build(S)\n" + DescribeModel(model) +
               "--- build(unbuild(build(S)))\n" + DescribeModel(again);
    }
    if (!sameTracks(tracks, tracksAgain)) return "the tracks written back read into other tracks";
    // Reached only when the source survived its round trip, so a failure here concerns the
    // controller text and its reader alone.
    return checkControllersText(tracks);
}
