/*
 * Cuts the input into files held in memory, lets ReadShaderText work on them through two
 * callbacks, and compares the result with its own, simpler reading of the same files.
 * CheckShaderText fills the FileSet before the reader runs and does not change it afterwards, so
 * the reader and the checks see the same names and texts. A refusal goes to errorProblem and ends
 * there; a text that reads is compared with the lines linesOf cuts from the files it names. The
 * first check that fails returns its message and the later ones are skipped.
 */
#include "tests/fuzz/shader_text_check.h"

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <map>
#include <set>
#include <string_view>
#include <vector>

#include "shader_text.h"

namespace {

constexpr const char* kMain = "main.frag";

std::string withoutByteOrderMark(std::string text) { return text.compare(0, 3, "\xEF\xBB\xBF") == 0 ? text.substr(3) : text; }

// A file's lines as the reader takes them, one "\r" before each "\n" left out.
std::vector<std::string> linesOf(const std::string& text) {
    std::vector<std::string> lines;
    // A break at the very end opens no further line: "a\n" gives one line, "a\n\nb" gives three,
    // and an empty text gives none. The line numbers checked below rest on this count.
    for (size_t at = 0; at < text.size();) {
        size_t end = text.find('\n', at);
        if (end == std::string::npos) end = text.size();
        std::string row = text.substr(at, end - at);
        // One "\r" goes, so "a\r\r\n" leaves "a\r". The last line loses its "\r" too, even when no
        // "\n" follows it.
        if (!row.empty() && row.back() == '\r') row.pop_back();
        lines.push_back(std::move(row));
        at = end + 1;
    }
    return lines;
}

// Names of different length are unequal, since std::equal gets both ends. The bytes are taken as
// unsigned because std::tolower is undefined for negative values.
bool sameIgnoringCase(const std::string& a, const std::string& b) {
    return std::equal(a.begin(), a.end(), b.begin(), b.end(),
                      [](unsigned char x, unsigned char y) { return std::tolower(x) == std::tolower(y); });
}

struct FileSet {
    std::map<std::string, std::string> files;  // path: text

    NamedFile find(const std::string& written) const {
        NamedFile named;
        named.path = written;
        std::replace(named.path.begin(), named.path.end(), '\\', '/');
        if (files.count(named.path)) {
            named.found = true;
            return named;
        }
        // Among names that differ only in case, the map's order decides: with "A.h" and "a.h"
        // stored and "a.H" asked for, "A.h" is taken. The path handed back is the stored spelling,
        // so files.at can look it up without throwing.
        for (const auto& [path, text] : files)
            if (sameIgnoringCase(path, named.path)) return {path, true, true};
        return named;
    }
    bool read(const std::string& written, std::string& text, std::string& why) const {
        const NamedFile named = find(written);
        if (!named.found) {
            why = "cannot read it: No such file or directory";
            return false;
        }
        text = files.at(named.path);
        return true;
    }
};

// A part of `file` as the reader keeps it: a line break for each line above it, then the part.
bool standsAtItsLines(const std::string& part, const std::string& file) {
    // For "\n\nvoid" this is 2: the loop steps over two breaks of the file and the comparison
    // starts at its third line. An empty part, or one of line breaks alone, counts as not standing
    // anywhere.
    const size_t above = part.find_first_not_of('\n');
    if (above == std::string::npos) return false;
    size_t at = 0;
    for (size_t line = 0; line < above; ++line) {
        at = file.find('\n', at);
        if (at == std::string::npos) return false;
        ++at;
    }
    // The start may equal the file's size after a last break; compare accepts that and then sees
    // an empty rest.
    return file.compare(at, part.size() - above, part, above) == 0;
}

// A name as a message shows it, its control bytes written "\xNN", as it was.
std::string unescaped(const std::string& shown) {
    std::string name;
    for (size_t i = 0; i < shown.size(); ++i) {
        // Both digits must be there, so a "\x4" at the end stays as written; the digit test also
        // keeps std::stoi from throwing. "\x0A" becomes the single byte 10.
        if (shown.compare(i, 2, "\\x") == 0 && i + 3 < shown.size() && std::isxdigit(static_cast<unsigned char>(shown[i + 2])) &&
            std::isxdigit(static_cast<unsigned char>(shown[i + 3]))) {
            name += static_cast<char>(std::stoi(shown.substr(i + 2, 2), nullptr, 16));
            i += 3;
        } else {
            name += shown[i];
        }
    }
    return name;
}

// "FILE:LINE: ..." at a line of a file that was read, FILE as it was named; one line, whatever
// the names hold.
std::string errorProblem(const std::string& error, const FileSet& set) {
    if (std::any_of(error.begin(), error.end(), [](unsigned char c) { return c < 0x20 || c == 0x7f; }))
        return "a refusal that holds a control byte: " + error;
    // A file name may hold colons itself, so each colon is tried as the end of the name: for
    // "a:b.h:3: ..." first "a", then "a:b.h". Where no number follows, strtol gives 0, which the
    // range test turns down, and the search goes on.
    for (size_t colon = error.find(':'); colon != std::string::npos; colon = error.find(':', colon + 1)) {
        // A name with "\\x" in it (backslashes are separators) is found as it stands.
        NamedFile named = set.find(unescaped(error.substr(0, colon)));
        if (!named.found) named = set.find(error.substr(0, colon));
        if (!named.found) continue;
        const long line = std::strtol(error.c_str() + colon + 1, nullptr, 10);
        if (line >= 1 && line <= static_cast<long>(linesOf(withoutByteOrderMark(set.files.at(named.path))).size())) return "";
    }
    return "a refusal at no line of the files: " + error;
}

}  // namespace

std::string CheckShaderText(const uint8_t* data, size_t size) {
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    FileSet set;
    std::string main;
    size_t at = 0;
    // The bound includes the size itself, so an empty input still yields one part, the empty main
    // shader. After the last part, at is past the size and the loop ends.
    for (bool first = true; at <= bytes.size(); first = false) {
        size_t end = bytes.find('\0', at);
        if (end == std::string_view::npos) end = bytes.size();
        const std::string_view part = bytes.substr(at, end - at);
        at = end + 1;
        if (first) {
            main = std::string(part);
            set.files[kMain] = main;
            continue;
        }
        const size_t newline = part.find('\n');
        std::string name(part.substr(0, newline));
        // FileSet::find turns backslashes into slashes before it looks, so a name stored with a
        // backslash could not be matched.
        std::replace(name.begin(), name.end(), '\\', '/');
        // The first file of a name stays. This also keeps a later part called "main.frag" from
        // replacing the shader, whose text must remain the one passed to the reader.
        if (name.empty() || set.files.count(name)) continue;
        set.files[name] = newline == std::string_view::npos ? std::string() : std::string(part.substr(newline + 1));
    }
    const ShaderFiles files{[&](const std::string& w) { return set.find(w); },
                            [&](const std::string& p, std::string& t, std::string& why) { return set.read(p, t, why); }};
    const ShaderText read = ReadShaderText(kMain, main, files);

    if (!read.error.empty()) return errorProblem(read.error, set);
    // The file without its mark; for the Image part of a merged file, that part at its own lines.
    const std::string own = withoutByteOrderMark(main);
    // Without a merged file the reader's own text must equal the whole file; with one, it must be
    // a part preceded by as many line breaks as there are lines above it.
    if (read.merged.empty() ? read.own != own : !standsAtItsLines(read.own, own))
        return "the shader's own text is not the file without its mark, nor a part of it at its lines";

    // Every line of the text at the file and line it says it stands at, no line twice.
    if (std::count(read.text.begin(), read.text.end(), '\n') != static_cast<long>(read.lines.size()))
        return "lines of the text without their places, or places without lines";
    struct Lines {
        std::vector<std::string> text;
        std::vector<bool> placed;
    };
    std::map<std::string, Lines> fileLines;
    // Points into read.lines, which stays unchanged during the loop. The lines pointer stays good
    // as well, because a std::map does not move its entries when others are added.
    const std::string* lastFile = nullptr;  // lines come in runs of one file: found once a run
    Lines* lines = nullptr;
    size_t from = 0;
    for (const ShaderTextLine& place : read.lines) {
        const size_t end = read.text.find('\n', from);
        const std::string_view row = std::string_view(read.text).substr(from, end - from);
        from = end + 1;
        if (!lastFile || place.file != *lastFile) {
            const NamedFile named = set.find(place.file);
            if (!named.found) return "a line of a file that is not there: " + place.file;
            // A file that comes up again after another one gets its earlier entry back with its
            // marks, so a line repeated in a later run is still noticed.
            auto [found, added] = fileLines.try_emplace(named.path);
            if (added) {
                found->second.text = linesOf(withoutByteOrderMark(set.files.at(named.path)));
                found->second.placed.resize(found->second.text.size());
            }
            lastFile = &place.file;
            lines = &found->second;
        }
        if (place.line < 1 || place.line > static_cast<int>(lines->text.size()))
            return "a line at a place outside its file: " + place.file + ":" + std::to_string(place.line);
        if (lines->text[place.line - 1] != row)
            return "a line that is not the one at its place: " + place.file + ":" + std::to_string(place.line);
        if (lines->placed[place.line - 1]) return "a line put in twice: " + place.file + ":" + std::to_string(place.line);
        lines->placed[place.line - 1] = true;
    }
    std::set<std::string> watched;
    // Compared by the path found, not the spelling: two spellings that lead to one file count as a
    // repeat.
    for (const std::string& file : read.files)
        if (!watched.insert(set.find(file).path).second) return "a file named twice among those to watch: " + file;
    if (read.ownMain != DefinesMain(read.text)) return "whether the text has its own main() is said otherwise";
    return "";
}
