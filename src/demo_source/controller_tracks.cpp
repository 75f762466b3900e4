/*
 * Writes controller tracks as the controller file's text and as the source's [[track]] tables, and
 * reads them back from the file. Both writers format times, values and eases through the same
 * helpers, so a key is spelled alike in both, except that the TOML marks its floats and leaves out
 * the default ease. Reading goes through a set of the SDK's: it is created, given a report
 * function, read, copied out and destroyed, and a problem is thrown as DemoFileError only after
 * that.
 */
#include "demo_source/controller_tracks.h"

#include <cerrno>
#include <charconv>
#include <cstring>
#include <sys/stat.h>

#include "common/demo_file_error.h"
#include "demo_source/source_text.h"

const char* EaseName(vantor2_ease ease) {
    switch (ease) {
        case VANTOR2_STEP: return "step";
        case VANTOR2_SMOOTH: return "smooth";
        case VANTOR2_RAMP: return "ramp";
        default: return "linear";
    }
}

bool IsTrackName(std::string_view name) {
    if (name.empty()) return false;
    for (const char c : name)
        if (!((c >= '0' && c <= '9') || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '_' || c == '.' ||
              c == '-'))
            return false;
    return true;
}

std::string FormatTrackValue(double value) {
    char text[64];
    // Without a precision, to_chars gives the shortest text that reads back as the same double,
    // and it ignores the locale, so the decimal mark stays a point. A double needs at most 24
    // characters this way, so the buffer is large enough.
    const auto [end, error] = std::to_chars(text, text + sizeof text, value);
    return error == std::errc{} ? std::string(text, end) : std::string("0");
}

std::string WriteControllersText(const std::vector<ControllerTrack>& tracks) {
    std::string out = "# Controller tracks: time, value, and how the value goes on to the next key.\n";
    for (const ControllerTrack& track : tracks) {
        out += "track " + track.name + "\n";
        for (const ControllerKey& key : track.keys) {
            std::string time = FormatTrackTime(key.ms), value = FormatTrackValue(key.value);
            // Pads to line up the columns but never cuts: "4.5s" grows to 9 characters, while a
            // longer time keeps its length.
            time.resize(std::max<size_t>(time.size(), 9), ' ');
            value.resize(std::max<size_t>(value.size(), 8), ' ');
            out += "  " + time + " " + value + " " + EaseName(key.ease);
            while (out.back() == ' ') out.pop_back();
            out += '\n';
        }
    }
    return out;
}

namespace {
struct FirstProblem {
    int line = -1;
    std::string message;
};
void keepFirst(void* user, int line, const char* message) {
    auto* first = static_cast<FirstProblem*>(user);
    // A negative line means that nothing is kept yet. Later reports are dropped, and the message
    // is copied, so it need not outlive the call.
    if (first->line < 0) {
        first->line = line;
        first->message = message;
    }
}
}  // namespace

std::vector<ControllerTrack> ReadControllersFile(const std::string& path) {
    vantor2_controllers* set = vantor2_controllers_create();
    FirstProblem first;
    vantor2_controllers_set_report(set, keepFirst, &first);
    const int problems = vantor2_controllers_read(set, path.c_str());
    std::vector<ControllerTrack> tracks;
    for (int t = 0; t < vantor2_controllers_count(set); ++t) {
        ControllerTrack& track = tracks.emplace_back();
        track.name = vantor2_controllers_name(set, t);
        track.place = {vantor2_controllers_line(set, t), 0};
        for (int k = 0; k < vantor2_controllers_key_count(set, t); ++k) {
            const vantor2_key key = vantor2_controllers_key(set, t, k);
            track.keys.push_back({key.time_ms, key.value, key.ease});
        }
    }
    // Names and keys are already copied into `tracks`, and the set must go before the throws
    // below, which would skip this call.
    vantor2_controllers_destroy(set);
    if (problems != 0) {
        // The message is the library's whole line: "<path>:<line>: ..." or "<path>: ...".
        const std::string prefix = path + (first.line > 0 ? ":" + std::to_string(first.line) : "") + ": ";
        const std::string detail = first.message.rfind(prefix, 0) == 0 ? first.message.substr(prefix.size()) : first.message;
        if (first.line > 0) {
            // Splits the library's text into the two parts DemoFileError takes: "expected a time,
            // found 'x'" gives "expected a time" and "x". The 9 is the length of ", found '", and
            // the closing quote is taken off afterwards.
            const size_t found = detail.rfind(", found '");
            const std::string expected = found == std::string::npos ? detail : detail.substr(0, found);
            std::string text = found == std::string::npos ? std::string() : detail.substr(found + 9);
            if (!text.empty() && text.back() == '\'') text.pop_back();
            throw DemoFileError(path, first.line, expected, text);
        }
        throw DemoFileError(path, detail);
    }
    return tracks;
}

std::string WriteTrackTables(const std::vector<ControllerTrack>& tracks) {
    std::string out;
    for (const ControllerTrack& track : tracks) {
        out += "\n[[track]]\nname = " + BytesToSourceText(track.name) + "\nkeys = [\n";
        for (const ControllerKey& key : track.keys) {
            std::string value = FormatTrackValue(key.value);
            // "5" would read as a TOML integer, so it becomes "5.0"; "0.25" and "1e-05" are floats
            // already.
            if (value.find_first_of(".e") == std::string::npos) value += ".0";  // a TOML float
            out += "  [\"" + FormatTrackTime(key.ms) + "\", " + value;
            if (key.ease != VANTOR2_LINEAR) out += std::string(", \"") + EaseName(key.ease) + "\"";
            out += "],\n";
        }
        out += "]\n";
    }
    return out;
}

std::string ControllersPathBeside(const std::string& demoFile) {
    const size_t slash = demoFile.rfind('/');
    return (slash == std::string::npos ? std::string() : demoFile.substr(0, slash + 1)) + "controllers.txt";
}
