/*
 * Converts between a sync editor's tracks, whose keys stand on rows, and controller tracks, whose
 * keys stand on milliseconds. Both readers, the XML project and the folder of binary tracks,
 * gather RowKeys and pass them to trackOf, which sorts them, gives them times and refuses
 * collisions. The tempo has to be settled by resolved before that, since a row has no time without
 * it. WriteSyncProject goes the other way and rounds each key to a row. Problems of the input are
 * thrown as DemoFileError, with a line where the format has lines.
 */
#include "programs/demo/sync_files.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <system_error>

#include "common/demo_file_error.h"

#if VANTOR_HAS_EXPAT
#include <expat.h>
#endif

namespace {
constexpr double kMostMs = 2147483647.0;  // the demo's time ends here

// A problem of a file as a whole (a binary track has no lines).
DemoFileError fileError(const std::string& path, const std::string& expected, std::string_view found) {
    return DemoFileError(path, expected + ", found '" + quoteFoundText(found) + "'");
}

// What the caller gives wins over what the file says, and a value of 0 or less counts as not
// given. Rows per beat have a default to fall back on, but a tempo does not, so a missing one is
// an error.
SyncTiming resolved(SyncTiming given, const SyncTiming& fromFile, const std::string& path) {
    if (given.bpm <= 0) given.bpm = fromFile.bpm;
    if (given.rowsPerBeat <= 0) given.rowsPerBeat = fromFile.rowsPerBeat > 0 ? fromFile.rowsPerBeat : kDefaultRowsPerBeat;
    if (!(given.bpm > 0)) throw DemoFileError(path, "the file gives no tempo: give it with --bpm");
    // A tempo so slow that a row lasts longer than a double holds (bpm times rows per beat too
    // small to divide by): no row, not even row 0, would stand at a number of milliseconds.
    if (!std::isfinite(SyncMsPerRow(given))) {
        char found[64];
        std::snprintf(found, sizeof found, "%g bpm at %g rows a beat", given.bpm, given.rowsPerBeat);
        throw fileError(path, "expected a tempo at which a row lasts a finite time", found);
    }
    return given;
}

double msPerRow(const SyncTiming& timing) { return SyncMsPerRow(timing); }

// An editor's track name as ours: ':' (its group separator) as '.'.
std::string trackName(std::string name, const std::string& path, int line) {
    std::replace(name.begin(), name.end(), ':', '.');
    constexpr const char* kExpected = "expected a track name of letters, digits, _ . - and :";
    // A line of 0 stands for a binary track, which has no lines; the error then names the file
    // alone. The other checks here choose between the two forms in the same way.
    if (!IsTrackName(name)) throw line > 0 ? DemoFileError(path, line, kExpected, name) : fileError(path, kExpected, name);
    return name;
}

// The range is checked before the cast, so no number outside 0 to 3 becomes a vantor2_ease.
vantor2_ease easeOf(int64_t kind, const std::string& path, int line) {
    if (kind < 0 || kind > 3) {
        constexpr const char* kExpected = "expected a key kind from 0 to 3";
        throw line > 0 ? DemoFileError(path, line, kExpected, std::to_string(kind)) : fileError(path, kExpected, std::to_string(kind));
    }
    return static_cast<vantor2_ease>(kind);
}

double fromFloat(float value) { return SyncValueOfFloat(value); }

// Rows in order, each at its time; two rows on one millisecond cannot both be kept.
struct RowKey {
    int64_t row;
    double value;
    vantor2_ease ease;
    // 0 for a key of a binary track.
    int line;
};
ControllerKey keyAt(const RowKey& key, double rowMs, const std::string& path) {
    const double ms = std::round(static_cast<double>(key.row) * rowMs);  // as SyncRowMsExact
    if (ms > kMostMs) {
        constexpr const char* kExpected = "expected a row within the demo's time";
        throw key.line > 0 ? DemoFileError(path, key.line, kExpected, std::to_string(key.row))
                           : fileError(path, kExpected, std::to_string(key.row));
    }
    return {static_cast<int32_t>(ms), key.value, key.ease};
}

ControllerTrack trackOf(std::string name, std::vector<RowKey> rows, double rowMs, const std::string& path, int line) {
    if (rows.empty()) throw line > 0 ? DemoFileError(path, line, "expected a key in the track", name) : fileError(path, "expected a key in the track", name);
    // The file may list its keys in any order. A stable sort keeps keys of the same row in file
    // order, so the error for a repeated row names the later one.
    std::stable_sort(rows.begin(), rows.end(), [](const RowKey& a, const RowKey& b) { return a.row < b.row; });
    ControllerTrack track;
    track.name = std::move(name);
    // refuseTwice reads this line for its message.
    track.place = {line, 0};
    for (const RowKey& row : rows) {
        const ControllerKey key = keyAt(row, rowMs, path);
        constexpr const char* kOwnMillisecond =
            "expected each key on a millisecond of its own (more bpm or rows per beat than a millisecond holds)";
        // Catches a row given twice as well as two rows that round to the same time: with rows of
        // 0.4 ms, rows 0 and 1 both come to 0 ms. The keys that pass are strictly rising in time.
        if (!track.keys.empty() && key.ms <= track.keys.back().ms)
            throw row.line > 0 ? DemoFileError(path, row.line, kOwnMillisecond, std::to_string(row.row))
                               : fileError(path, kOwnMillisecond, std::to_string(row.row));
        track.keys.push_back(key);
    }
    return track;
}

// Compares the names after trackName has changed them, so "cam:x" and "cam.x" in one project count
// as the same track.
void refuseTwice(const std::vector<ControllerTrack>& tracks, const std::string& path) {
    std::map<std::string, int> seen;
    for (const ControllerTrack& track : tracks)
        if (!seen.emplace(track.name, track.place.line).second)
            throw track.place.line > 0 ? DemoFileError(path, track.place.line, "expected each track once", track.name)
                                       : fileError(path, "expected each track once", track.name);
}

std::string readWhole(const std::string& path) {
    // Binary mode, since a track file holds raw numbers that a translation of line ends would
    // change.
    std::ifstream in(path, std::ios::binary);
    if (!in) throw DemoFileError(path, std::strerror(errno));
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

// ---------------------------------------------------------------------------------------------
// The XML project.

#if VANTOR_HAS_EXPAT
struct XmlReading {
    // What the expat callbacks share during one parse. They collect tracks with their rows as
    // written; names are checked and times worked out only after the parse, when the tempo is
    // known.
    std::string path;
    XML_Parser parser = nullptr;
    SyncTiming fromFile;
    bool sawRoot = false;
    struct Track {
        std::string name;
        int line;
        std::vector<RowKey> keys;
    };
    std::vector<Track> tracks;
    // Tells whether a key has a track to go to, namely the last one in tracks.
    bool inTrack = false;
    std::string error;  // the first problem; the parse stops at it
    int errorLine = 0;
    std::string found;

    int line() const { return static_cast<int>(XML_GetCurrentLineNumber(parser)); }
    // Keeps the first problem only, since expat may still make a callback after it is told to
    // stop. The line is taken now, because the parser that knows it is freed before the error is
    // thrown.
    void fail(std::string expected, std::string text) {
        if (!error.empty()) return;
        error = std::move(expected);
        found = std::move(text);
        errorLine = line();
        XML_StopParser(parser, XML_FALSE);
    }
};

// Expat passes names and values in turn, with a null pointer at the end: hence the steps of 2.
const char* attribute(const XML_Char** attributes, const char* name) {
    for (int i = 0; attributes[i]; i += 2)
        if (std::strcmp(attributes[i], name) == 0) return attributes[i + 1];
    return nullptr;
}

// A missing attribute (null) fails like a malformed one. The text must be used up to its end, and
// from_chars reads a decimal point whatever the locale.
bool readNumber(const char* text, double& value) {
    if (!text) return false;
    const char* end = text + std::strlen(text);
    const auto [stop, error] = std::from_chars(text, end, value);
    return error == std::errc() && stop == end && std::isfinite(value);
}

// Either attribute may be missing and then leaves fromFile as it was. Called for the root and
// again for <tracks>, so a value on <tracks> replaces the root's.
void tempoFrom(XmlReading& r, const XML_Char** attributes) {
    double value = 0;
    if (const char* rows = attribute(attributes, "rowsPerBeat")) {
        if (!readNumber(rows, value) || value <= 0) return r.fail("expected rowsPerBeat to be a number above 0", rows);
        r.fromFile.rowsPerBeat = value;
    }
    if (const char* bpm = attribute(attributes, "beatsPerMin")) {
        if (!readNumber(bpm, value) || value <= 0) return r.fail("expected beatsPerMin to be a number above 0", bpm);
        r.fromFile.bpm = value;
    }
}

void XMLCALL startElement(void* data, const XML_Char* name, const XML_Char** attributes) {
    auto& r = *static_cast<XmlReading*>(data);
    // The first element is the root, whatever its name, and it alone is checked against the two
    // project names.
    if (!r.sawRoot) {
        r.sawRoot = true;
        if (std::strcmp(name, "sync") != 0 && std::strcmp(name, "rootElement") != 0)
            return r.fail("expected a <sync> or <rootElement> project", name);
        tempoFrom(r, attributes);
        return;
    }
    if (std::strcmp(name, "tracks") == 0) return tempoFrom(r, attributes);
    if (std::strcmp(name, "track") == 0) {
        const char* trackName = attribute(attributes, "name");
        if (!trackName) return r.fail("expected a name for the track", "");
        r.tracks.push_back({trackName, r.line(), {}});
        r.inTrack = true;
        return;
    }
    if (std::strcmp(name, "key") == 0) {
        if (!r.inTrack) return r.fail("expected a key inside a track", "key");
        const char* row = attribute(attributes, "row");
        const char* value = attribute(attributes, "value");
        const char* kind = attribute(attributes, "interpolation");
        // kindNumber stays 0 when the key has no interpolation attribute, so such a key gets kind
        // 0.
        int64_t rowNumber = 0, kindNumber = 0;
        double number = 0;
        if (!row || std::from_chars(row, row + std::strlen(row), rowNumber).ec != std::errc() || rowNumber < 0)
            return r.fail("expected a row of 0 or more", row ? row : "");
        if (!readNumber(value, number)) return r.fail("expected a decimal number as the key's value", value ? value : "");
        if (kind && (std::from_chars(kind, kind + std::strlen(kind), kindNumber).ec != std::errc() || kindNumber < 0 || kindNumber > 3))
            return r.fail("expected an interpolation from 0 to 3", kind);
        r.tracks.back().keys.push_back({rowNumber, number, static_cast<vantor2_ease>(kindNumber), r.line()});
    }
    // Anything else (an editor's bookmarks, colours, folds) is the editor's own.
}

void XMLCALL endElement(void* data, const XML_Char* name) {
    // Without this, a key between two tracks would be added to the one before it.
    if (std::strcmp(name, "track") == 0) static_cast<XmlReading*>(data)->inTrack = false;
}

SyncTracks readProject(const std::string& path, std::string_view text, const SyncTiming& given) {
    XmlReading r;
    r.path = path;
    r.parser = XML_ParserCreate(nullptr);
    if (!r.parser) throw DemoFileError(path, "no memory for the XML reader");
    XML_SetUserData(r.parser, &r);
    XML_SetElementHandler(r.parser, startElement, endElement);
    const bool parsed = XML_Parse(r.parser, text.data(), static_cast<int>(text.size()), XML_TRUE) == XML_STATUS_OK;
    // The message and the line have to be fetched before XML_ParserFree.
    const std::string xmlError = parsed ? "" : XML_ErrorString(XML_GetErrorCode(r.parser));
    const int xmlLine = static_cast<int>(XML_GetCurrentLineNumber(r.parser));
    XML_ParserFree(r.parser);
    // Our own error goes first: fail stops the parser, so parsed is false then too, and expat's
    // message would only say that the parse was aborted.
    if (!r.error.empty()) throw DemoFileError(path, r.errorLine, r.error, r.found);
    if (!parsed) throw DemoFileError(path, xmlLine, "expected well-formed XML", xmlError);
    if (!r.sawRoot) throw DemoFileError(path, "expected a <sync> or <rootElement> project");

    SyncTracks out;
    // Only now is the file's own tempo known, wherever in the project it stood.
    out.timing = resolved(given, r.fromFile, path);
    for (XmlReading::Track& track : r.tracks)
        out.tracks.push_back(trackOf(trackName(track.name, path, track.line), std::move(track.keys), msPerRow(out.timing), path, track.line));
    refuseTwice(out.tracks, path);
    return out;
}
#else
// Takes the place of the expat reader under the same signature, so the callers below need no #if
// of their own.
SyncTracks readProject(const std::string& path, std::string_view, const SyncTiming&) {
    throw DemoFileError(path, "this build reads no XML project (it was built without expat): export the tracks as .track files");
}
#endif

// ---------------------------------------------------------------------------------------------
// The folder of binary tracks.

uint32_t little32(const unsigned char* p) {
    // Each byte is widened before its shift: as a plain int, a high byte of 0x80 or more shifted
    // by 24 would run into the sign bit.
    return static_cast<uint32_t>(p[0]) | static_cast<uint32_t>(p[1]) << 8 | static_cast<uint32_t>(p[2]) << 16 |
           static_cast<uint32_t>(p[3]) << 24;
}

// "cam-3ax" as "cam:x": each "-xx" is the byte of those two hex digits.
bool decodeName(const std::string& encoded, std::string& name) {
    name.clear();
    for (size_t i = 0; i < encoded.size(); ++i) {
        if (encoded[i] != '-') {
            name += encoded[i];
            continue;
        }
        unsigned value = 0;
        // Both digits have to be there and be used: "cam-3" ends too early, and in "cam-3g"
        // from_chars stops at the g.
        if (i + 2 >= encoded.size() || std::from_chars(encoded.data() + i + 1, encoded.data() + i + 3, value, 16).ptr !=
                                               encoded.data() + i + 3)
            return false;
        name += static_cast<char>(value);
        // Steps over the two digits; the loop's own ++i takes the '-'.
        i += 2;
    }
    return true;
}

ControllerTrack readTrack(const std::string& path, const std::string& stem, std::string_view bytes, const SyncTiming& timing) {
    std::string name;
    if (!decodeName(stem, name)) throw fileError(path, "expected a track file name with '-' before two hex digits", stem);
    const auto* data = reinterpret_cast<const unsigned char*>(bytes.data());
    if (bytes.size() < 4) throw fileError(path, "expected a count of keys", bytes);
    const uint32_t count = little32(data);
    constexpr size_t kKeyBytes = 9;
    // A file of 2 keys has exactly 4 + 2 * 9 = 22 bytes. The division comes first so that a huge
    // count is refused before it is multiplied, which could wrap around where size_t has 32 bits.
    if (count > (bytes.size() - 4) / kKeyBytes || bytes.size() != 4 + count * kKeyBytes)
        throw fileError(path, "expected " + std::to_string(count) + " keys of 9 bytes after the count",
                        std::to_string(bytes.size() - 4) + " bytes");
    std::vector<RowKey> keys;
    for (uint32_t k = 0; k < count; ++k) {
        // A key is a 4-byte row, a 4-byte float and a byte for its kind, with no padding, so the
        // fields are read by offset and not through a struct.
        const unsigned char* key = data + 4 + k * kKeyBytes;
        const int32_t row = static_cast<int32_t>(little32(key));
        float value;
        const uint32_t bits = little32(key + 4);
        // Copies the bits into the float, as reading them through a cast pointer would break the
        // aliasing rules.
        std::memcpy(&value, &bits, sizeof value);
        if (row < 0) throw fileError(path, "expected a row of 0 or more", std::to_string(row));
        if (!std::isfinite(value)) throw fileError(path, "expected a finite value at row " + std::to_string(row), "");
        keys.push_back({row, fromFloat(value), easeOf(key[8], path, 0), 0});
    }
    return trackOf(trackName(name, path, 0), std::move(keys), msPerRow(timing), path, 0);
}

SyncTracks readFolder(const std::string& folder, const SyncTiming& given, const std::string& prefix) {
    SyncTracks out;
    // Binary tracks carry no tempo, so with nothing from a file the caller has to give the bpm. It
    // is checked before the folder is read.
    out.timing = resolved(given, {}, folder);
    std::vector<std::filesystem::path> files;
    std::error_code error;
    for (const auto& entry : std::filesystem::directory_iterator(folder, error))
        if (entry.path().extension() == ".track") files.push_back(entry.path());
    // A folder that cannot be opened gives an empty loop above, and is reported here with its
    // reason instead of as a folder without tracks.
    if (error) throw DemoFileError(folder, error.message());
    // A directory is listed in no particular order; sorting makes the order of the tracks the same
    // on each run.
    std::sort(files.begin(), files.end());
    for (const std::filesystem::path& file : files) {
        const std::string path = file.string();
        std::string stem = file.stem().string();
        if (!prefix.empty()) {
            // The prefix is compared with the name as it is in the folder, before decoding. With
            // the prefix "demo", "demo_cam-3ax" leaves "cam-3ax", which readTrack turns into
            // "cam:x" and then "cam.x".
            if (stem.rfind(prefix + "_", 0) != 0) continue;  // another demo's, or no track of this one
            stem.erase(0, prefix.size() + 1);
        }
        out.tracks.push_back(readTrack(path, stem, readWhole(path), out.timing));
    }
    if (out.tracks.empty()) throw DemoFileError(folder, "expected .track files" + (prefix.empty() ? std::string() : " named " + prefix + "_NAME.track"));
    refuseTwice(out.tracks, folder);
    return out;
}

// Escapes what may not stand inside an attribute in double quotes, the only place this text is
// put.
std::string xmlAttribute(const std::string& text) {
    std::string out;
    for (char c : text) {
        switch (c) {
            case '&': out += "&amp;"; break;
            case '<': out += "&lt;"; break;
            case '"': out += "&quot;"; break;
            default: out += c;
        }
    }
    return out;
}
}  // namespace

bool ReadsSyncXml() { return VANTOR_HAS_EXPAT != 0; }

SyncTracks ReadSyncFile(const std::string& path, SyncTiming given, const std::string& prefix) {
    std::error_code error;
    // A path that does not exist is no directory either, so it goes on to readWhole, whose error
    // gives the reason. The prefix matters for a folder only.
    if (std::filesystem::is_directory(path, error)) return readFolder(path, given, prefix);
    return readProject(path, readWhole(path), given);
}

SyncTracks ReadSyncProject(const std::string& path, std::string_view text, SyncTiming given) {
    return readProject(path, text, given);
}

ControllerTrack ReadSyncTrack(const std::string& path, const std::string& stem, std::string_view bytes, const SyncTiming& timing) {
    // A single track has no tempo of its own, so timing must hold a bpm above 0; the stem is still
    // in its encoded form.
    return readTrack(path, stem, bytes, resolved(timing, {}, path));
}

// Does not fill in missing timing as the readers do: bpm and rowsPerBeat both have to be above 0
// already. Names are written as they are, so a '.' that was a ':' in the editor stays a '.'.
std::string WriteSyncProject(const std::vector<ControllerTrack>& tracks, const SyncTiming& timing,
                             std::vector<std::string>* notes) {
    const double rowMs = msPerRow(timing);
    int64_t lastRow = 0;
    std::string body;
    for (const ControllerTrack& track : tracks) {
        body += "\t\t<track name=\"" + xmlAttribute(track.name) + "\">\n";
        for (const ControllerKey& key : track.keys) {
            const double exact = key.ms / rowMs;
            const int64_t row = std::max<int64_t>(std::llround(exact), 0);
            // Works out the time a reader would give this row and compares it with the key's. With
            // rows of 62.5 ms, a key at 188 ms goes to row 3, which reads back as 188, so there is
            // no note; a key at 200 ms also goes to row 3 and is noted, as it would come back at
            // 188.
            if (std::round(static_cast<double>(row) * rowMs) != key.ms && notes)
                notes->push_back("track '" + track.name + "': the key at " + std::to_string(key.ms) + " ms is between rows; written at row " +
                                 std::to_string(row) + " (" + std::to_string(static_cast<int64_t>(std::round(row * rowMs))) + " ms)");
            // The highest row over all the tracks, not just this one.
            lastRow = std::max(lastRow, row);
            body += "\t\t\t<key row=\"" + std::to_string(row) + "\" value=\"" + FormatTrackValue(key.value) +
                    "\" interpolation=\"" + std::to_string(static_cast<int>(key.ease)) + "\"/>\n";
        }
        body += "\t\t</track>\n";
    }
    // The editor shows this many rows: the last key's and a beat's more, of at most a million rows
    // (a project read may give a beat any number of them).
    const int64_t rows = lastRow + static_cast<int64_t>(std::min(timing.rowsPerBeat, 1e6)) + 1;
    return "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<sync rows=\"" + std::to_string(rows) + "\">\n\t<tracks>\n" + body +
           "\t</tracks>\n</sync>\n";
}
