/*
 * Replaces byte ranges of the source text instead of writing the parsed source anew.
 * FindSourceTrackTables tells where a keys array opens, arrayEnd finds where it closes, and
 * keysArray makes the new text. The ranges are gathered first, as offsets into the untouched
 * input, then applied in one pass from front to back.
 */
#include "demo_source/save_tracks.h"

#include <algorithm>

namespace {
// The end of the array that opens at `begin`, past its ']': brackets counted outside strings
// and comments.
size_t arrayEnd(std::string_view text, size_t begin) {
    int depth = 0;
    for (size_t i = begin; i < text.size(); ++i) {
        const char c = text[i];
        if (c == '#') {
            while (i < text.size() && text[i] != '\n') ++i;
        } else if (c == '"' || c == '\'') {
            const bool multi = text.substr(i, 3) == std::string(3, c);
            const std::string close = multi ? std::string(3, c) : std::string(1, c);
            for (i += close.size(); i < text.size(); ++i) {
                // Only double-quoted strings have escapes; between single quotes a backslash is an
                // ordinary character.
                if (c == '"' && text[i] == '\\') {
                    ++i;
                    continue;
                }
                if (text.substr(i, close.size()) == close) {
                    i += close.size() - 1;
                    break;
                }
            }
        } else if (c == '[') {
            ++depth;
        } else if (c == ']' && --depth == 0) {
            return i + 1;
        }
    }
    return text.size();
}

// The keys array of the track as WriteTrackTables writes it, "[\n  [...],\n]".
std::string keysArray(const ControllerTrack& track) {
    const std::string table = WriteTrackTables({track});
    // 8 is the length of the searched text, so `at` lands on the '['. The cut drops the final line
    // feed and counts on the keys ending the table.
    const size_t at = table.find("\nkeys = ") + 8;
    return table.substr(at, table.size() - at - 1);
}
}  // namespace

std::string WriteTracksIntoSource(std::string_view text, const std::vector<ControllerTrack>& tracks,
                                  std::vector<std::string>& notes, const std::string& name) {
    const std::vector<SourceTrackTable> tables = FindSourceTrackTables(text, name);
    struct Edit {
        size_t begin, end;
        std::string text;
    };
    std::vector<Edit> edits;
    std::vector<ControllerTrack> added;
    for (const ControllerTrack& track : tracks) {
        const auto table = std::find_if(tables.begin(), tables.end(), [&](const SourceTrackTable& t) { return t.name == track.name; });
        if (table == tables.end()) {
            added.push_back(track);
        } else if (table->repeats || table->keysBegin == std::string::npos) {
            notes.push_back("track '" + track.name + "' repeats its keys, so its table is left as it is");
        } else {
            edits.push_back({table->keysBegin, arrayEnd(text, table->keysBegin), keysArray(track)});
        }
    }
    // Tracks come in the caller's order, but the copy below only moves forward, so edits must
    // ascend and not overlap. For an edit from 40 to 60 it copies bytes 0 to 39, adds the new keys
    // and resumes at 60.
    std::sort(edits.begin(), edits.end(), [](const Edit& a, const Edit& b) { return a.begin < b.begin; });
    std::string out;
    size_t from = 0;
    for (const Edit& edit : edits) {
        out.append(text.substr(from, edit.begin - from));
        out += edit.text;
        from = edit.end;
    }
    out.append(text.substr(from));
    if (!added.empty()) {
        // A last line without a line feed would otherwise run into the first added table.
        if (!out.empty() && out.back() != '\n') out += '\n';
        out += WriteTrackTables(added);
    }
    return out;
}
