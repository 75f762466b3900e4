/*
 * Feeds the same bytes to two parsers: first as a script line, then as a shader file whose text
 * also serves as a driver's log. A line that parses is checked field by field, written back and
 * parsed again, and both results must be equal. For the file, linesOf counts the lines
 * independently, and that number bounds the places AssembleShader and AuthorLog may name. The file
 * is checked only when the line broke no rule.
 */
#include "tests/fuzz/shader_line_check.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <string_view>
#include <vector>

#include "shader_line.h"
#include "shader_source.h"

namespace {

bool isTrackName(const std::string& name) {
    if (name.empty()) return false;
    return std::all_of(name.begin(), name.end(), [](char c) {
        return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '_' || c == '.' ||
               c == '-';
    });
}

// The line in the form the plug-in documents: "FILE p,p,...[,blend],scene,layer".
std::string written(const ShaderLine& line) {
    std::string out = line.file;
    std::vector<std::string> fields;
    for (int i = 0; i < line.paramCount; ++i) {
        // A track takes the place of its number, so the value in params is not written; same still
        // compares it, so reading "@name" has to give an equal number each time.
        if (!line.tracks[i].empty()) {
            fields.push_back("@" + line.tracks[i]);
        } else {
            char number[32];
            // Nine significant digits are enough for a finite float to read back as the very same
            // value.
            std::snprintf(number, sizeof number, "%.9g", static_cast<double>(line.params[i]));
            fields.emplace_back(number);
        }
    }
    if (line.blend) fields.emplace_back("blend");
    // A space sets off the first field and commas the rest: "a.frag 0.5,@x,blend,1,2", or
    // "a.frag,1,2" when there are no fields.
    for (size_t i = 0; i < fields.size(); ++i) out += (i == 0 ? " " : ",") + fields[i];
    return out + "," + std::to_string(line.scene) + "," + std::to_string(line.layer);
}

bool same(const ShaderLine& a, const ShaderLine& b) {
    if (a.file != b.file || a.paramCount != b.paramCount || a.blend != b.blend || a.scene != b.scene ||
        a.layer != b.layer)
        return false;
    // Compares the bytes of every slot, used or not, so 0 and -0 count as different.
    for (int i = 0; i < kMaxParams; ++i)
        if (std::memcmp(&a.params[i], &b.params[i], sizeof(float)) != 0 || a.tracks[i] != b.tracks[i]) return false;
    return true;
}

std::string checkLine(const std::string& text) {
    ShaderLine line;
    if (!ParseShaderLine(text.c_str(), line)) return "";
    if (line.file.empty() || line.file.find_first_of(" \t,") != std::string::npos)
        return "a line read with a file name that holds a blank or a comma: " + line.file;
    if (line.paramCount < 0 || line.paramCount > kMaxParams) return "a line read with too many parameters";
    for (int i = 0; i < kMaxParams; ++i) {
        if (!std::isfinite(line.params[i])) return "a line read with a parameter that is not finite";
        if (i >= line.paramCount && (line.params[i] != 0 || !line.tracks[i].empty()))
            return "a parameter set past the ones given";
        if (!line.tracks[i].empty() && !isTrackName(line.tracks[i])) return "a track of no well-formed name";
    }
    const std::string again = written(line);
    ShaderLine back;
    if (!ParseShaderLine(again.c_str(), back)) return "the line written back is refused: " + again;
    if (!same(line, back)) return "the line written back reads into another line: " + again;
    return "";
}

// Gives 0 for an empty text, 1 for both "a" and "a\n", and 2 for "a\nb": a last line without its
// line feed still counts.
int linesOf(const std::string& text) {
    if (text.empty()) return 0;
    return static_cast<int>(std::count(text.begin(), text.end(), '\n')) + (text.back() != '\n');
}

std::string checkShaderFile(const std::string& text) {
    const ShaderSource source = AssembleShader(text, 330);
    if (source.authorLines != linesOf(text)) return "the author's lines miscounted";
    for (const ChannelImage& channel : source.channels) {
        if (channel.line == 0) {
            if (!channel.path.empty()) return "a channel with a path but no line";
            continue;
        }
        if (channel.line < 1 || channel.line > source.authorLines) return "a channel named at a line outside the file";
        const std::string& path = channel.path;
        if (path.find('\n') != std::string::npos) return "a channel path over two lines";
        const std::string_view blanks(" \t\r");
        if (!path.empty() && (blanks.find(path.front()) != blanks.npos || blanks.find(path.back()) != blanks.npos))
            return "a channel path with blanks at an end: '" + path + "'";
    }

    // The same bytes as a driver's log about this file.
    const std::string file = "data/fuzz.frag";
    size_t entries = 0;
    for (const std::string& entry : AuthorLog(text, source, file)) {
        ++entries;
        if (entry.compare(0, file.size() + 1, file + ":") != 0) return "a log line that does not name the file: " + entry;
        // The prefix test above keeps this offset inside the entry. In "data/fuzz.frag:12" the
        // digits are a line to check; an entry with no digit there has no place to check.
        const char* after = entry.c_str() + file.size() + 1;
        if (*after >= '0' && *after <= '9') {
            const long line = std::strtol(after, nullptr, 10);
            if (line < 1 || line > source.authorLines) return "a log line placed outside the author's text: " + entry;
        }
    }
    if (entries > static_cast<size_t>(linesOf(text))) return "more log lines than the log had";
    return "";
}

}  // namespace

std::string CheckShaderLine(const uint8_t* data, size_t size) {
    const std::string bytes(reinterpret_cast<const char*>(data), size);
    // c_str() cuts the line at the first NUL, as ParseShaderLine takes a C string; the shader file
    // gets all the bytes, NULs included.
    std::string broken = checkLine(std::string(bytes.c_str()));
    if (broken.empty()) broken = checkShaderFile(bytes);
    return broken;
}
