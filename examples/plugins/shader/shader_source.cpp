#include "shader_source.h"

#include <algorithm>
#include <cstdlib>
#include <string_view>

#include "shader_file.h"

namespace {

int countLines(const std::string& text) {
    if (text.empty()) return 0;
    return static_cast<int>(std::count(text.begin(), text.end(), '\n')) + (text.back() != '\n');
}

struct Input {
    const char* declaration;  // as the header writes it
    const char* name;
};
constexpr Input kInputs[] = {
    {"uniform vec3 iResolution;", "iResolution"},
    {"uniform float iTime;", "iTime"},
    {"uniform float iTimeDelta;", "iTimeDelta"},
    {"uniform float iFrameRate;", "iFrameRate"},
    {"uniform int iFrame;", "iFrame"},
    {"uniform vec4 iMouse;", "iMouse"},
    {"uniform vec4 iDate;", "iDate"},
    {"uniform float iSampleRate;", "iSampleRate"},
    {"uniform float iChannelTime[4];", "iChannelTime"},
    {"uniform vec3 iChannelResolution[4];", "iChannelResolution"},
    {"uniform sampler2D iChannel0;", "iChannel0"},
    {"uniform sampler2D iChannel1;", "iChannel1"},
    {"uniform sampler2D iChannel2;", "iChannel2"},
    {"uniform sampler2D iChannel3;", "iChannel3"},
    {"uniform vec3 iBlock;", "iBlock"},
    {"uniform float iParam[8];", "iParam"},
    {"uniform vec2 vantor_origin;", "vantor_origin"},
    {"uniform float vantor_opaque;", "vantor_opaque"},
};

// The text is scanned by hand rather than with std::regex: libstdc++'s matcher recurses once a
// character, so a long enough line of a shader (a comment, a run of blanks) overflowed the stack.
bool isWordChar(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_'; }
bool isSpace(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f' || c == '\v'; }
bool isDigit(char c) { return c >= '0' && c <= '9'; }

// Whether the text declares a uniform of that name itself: "uniform TYPE NAME", whole words.
bool declares(const std::string& text, std::string_view name) {
    constexpr std::string_view kUniform = "uniform";
    for (size_t at = text.find(kUniform); at != std::string::npos; at = text.find(kUniform, at + 1)) {
        if (at > 0 && isWordChar(text[at - 1])) continue;
        size_t i = at + kUniform.size();
        auto skip = [&](bool (*what)(char)) {
            const size_t from = i;
            while (i < text.size() && what(text[i])) ++i;
            return i > from;
        };
        if (!skip(isSpace) || !skip(isWordChar) || !skip(isSpace)) continue;
        const size_t end = i + name.size();
        if (text.compare(i, name.size(), name) == 0 && (end == text.size() || !isWordChar(text[end]))) return true;
    }
    return false;
}

// Blanks the first line that is a "#version" line, keeping its line break so that every line
// keeps its number.
void blankVersionLine(std::string& text) {
    for (size_t start = 0; start < text.size();) {
        size_t end = text.find('\n', start);
        if (end == std::string::npos) end = text.size();
        size_t i = start;
        while (i < end && (text[i] == ' ' || text[i] == '\t')) ++i;
        if (i < end && text[i] == '#') {
            ++i;
            while (i < end && (text[i] == ' ' || text[i] == '\t')) ++i;
            if (end - i >= 7 && text.compare(i, 7, "version") == 0) {
                text.erase(start, end - start);
                return;
            }
        }
        start = end + 1;
    }
}

// One line of a driver's log read in its fixed forms, left to right.
class LogLine {
public:
    explicit LogLine(std::string_view line) : s_(line) {}
    LogLine& blanks() {
        while (i_ < s_.size() && isSpace(s_[i_])) ++i_;
        return *this;
    }
    bool digits(std::string* into = nullptr) {
        const size_t from = i_;
        while (i_ < s_.size() && isDigit(s_[i_])) ++i_;
        if (into) *into = std::string(s_.substr(from, i_ - from));
        return i_ > from;
    }
    bool take(std::string_view word) {
        if (s_.substr(i_, word.size()) != word) return false;
        i_ += word.size();
        return true;
    }
    std::string rest() const { return std::string(s_.substr(i_)); }

private:
    std::string_view s_;
    size_t i_ = 0;
};

// `ownMain`: the file has its own main, writes its own output and may declare inputs itself.
std::string header(int glslVersion, const std::string& authorText, bool ownMain, const ChannelImage (&channels)[kChannels]) {
    const bool fragColor = ownMain && authorText.find("gl_FragColor") != std::string::npos;
    std::string h = "#version " + std::to_string(glslVersion) + (fragColor && glslVersion >= 150 ? " compatibility" : "") + "\n";
    for (const Input& input : kInputs) {
        if (ownMain && declares(authorText, input.name)) continue;
        const std::string name = input.name;
        if (name.size() == 9 && name.compare(0, 8, "iChannel") == 0 && !channels[name[8] - '0'].cube.empty())
            h += "uniform samplerCube " + name + ";\n";
        else
            h += std::string(input.declaration) + "\n";
    }
    // GLSL 1.20 has texture2D, textureCube and gl_FragColor only; shaders in the convention call
    // texture(). One name for two samplers takes functions of that name; a macro does for one.
    bool anyCube = false;
    for (const ChannelImage& c : channels) anyCube = anyCube || !c.cube.empty();
    const char* texture = !anyCube ? "#define texture texture2D\n"
                                   : "vec4 texture(sampler2D s, vec2 p) { return texture2D(s, p); }\n"
                                     "vec4 texture(sampler2D s, vec2 p, float bias) { return texture2D(s, p, bias); }\n"
                                     "vec4 texture(samplerCube s, vec3 p) { return textureCube(s, p); }\n"
                                     "vec4 texture(samplerCube s, vec3 p, float bias) { return textureCube(s, p, bias); }\n";
    if (ownMain) {
        if (glslVersion < 130) h += texture;
        return h;
    }
    if (glslVersion >= 330) h += "layout(location = 0) out vec4 vantor_color;\n";
    else if (glslVersion >= 130) h += "out vec4 vantor_color;\n";
    else h += std::string(texture) + "#define vantor_color gl_FragColor\n";
    return h;
}

const char* kMain =
    "void main() {\n"
    "    vec4 color = vec4(0.0);\n"
    "    mainImage(color, gl_FragCoord.xy - vantor_origin);\n"
    "    vantor_color = vec4(color.rgb, mix(color.a, 1.0, vantor_opaque));\n"
    "}\n";

std::string trimmed(const std::string& s) {
    const size_t first = s.find_first_not_of(" \t\r");
    if (first == std::string::npos) return "";
    return s.substr(first, s.find_last_not_of(" \t\r") - first + 1);
}

// The text of a channel's comment after "iChannelN:".
ChannelImage readChannel(int line, std::string named) {
    ChannelImage c;
    c.line = line;
    if (named == "keyboard") {
        c.keyboard = true;
    } else if (named == "music") {
        c.music = true;
    } else if (named.compare(0, 7, "buffer ") == 0) {
        // The sampling words come last; a file name may hold blanks.
        named = trimmed(named.substr(7));
        for (;;) {
            const size_t blank = named.find_last_of(" \t");
            if (blank == std::string::npos) break;
            const std::string word = named.substr(blank + 1);
            if (word == "nearest" || word == "linear") c.nearest = word == "nearest";
            else if (word == "clamp" || word == "repeat") c.repeat = word == "repeat";
            else break;
            named = trimmed(named.substr(0, blank));
        }
        c.buffer = named;
    } else if (named.compare(0, 5, "cube ") == 0) {
        named = trimmed(named.substr(5));
        for (size_t at = 0;;) {
            const size_t comma = named.find(',', at);
            const std::string face = trimmed(named.substr(at, comma == std::string::npos ? std::string::npos : comma - at));
            if (!face.empty()) c.cube.push_back(face);
            if (comma == std::string::npos) break;
            at = comma + 1;
        }
    } else {
        c.path = named;
    }
    return c;
}

// "BufferA" or "Buffer A": the part of a merged file it names, else "".
std::string partNamed(const std::string& name) {
    std::string joined;
    for (const char c : name)
        if (c != ' ') joined += c;
    return joined.size() == 7 && joined.compare(0, 6, "Buffer") == 0 && joined[6] >= 'A' && joined[6] <= 'D' ? joined : "";
}

// "iChannel0: BufferA, filter = mipmap, wrap = clamp" (inside the brackets): the channel line
// that the usual form would write.
std::string usualForm(const std::string& bracketed, const std::string& merged) {
    const size_t colon = bracketed.find(':');
    size_t comma = bracketed.find(',', colon);
    std::string named = trimmed(bracketed.substr(colon + 1, comma == std::string::npos ? std::string::npos : comma - colon - 1));
    std::string words;
    while (comma != std::string::npos) {
        const size_t next = bracketed.find(',', comma + 1);
        const std::string setting = bracketed.substr(comma + 1, next == std::string::npos ? std::string::npos : next - comma - 1);
        comma = next;
        const size_t equals = setting.find('=');
        if (equals == std::string::npos) continue;
        const std::string key = trimmed(setting.substr(0, equals)), value = trimmed(setting.substr(equals + 1));
        if (key == "filter") words += value == "nearest" ? " nearest" : " linear";
        else if (key == "wrap" && (value == "clamp" || value == "repeat")) words += " " + value;
    }
    if (named == "Keyboard") return "keyboard";
    if (!merged.empty() && !partNamed(named).empty()) return "buffer " + named + words;
    return named;
}

}  // namespace

ShaderSource AssembleShader(const std::string& authorText, int glslVersion) {
    ShaderText text;
    text.text = authorText;
    return AssembleShader(text, glslVersion);
}

ShaderSource AssembleShader(const ShaderText& text, int glslVersion) {
    ShaderSource s;
    const std::string input = glslVersion >= 130 ? "in" : "attribute";
    s.vertex = "#version " + std::to_string(glslVersion) + "\n" + input + " vec2 " + kCornerAttribute +
               ";\nvoid main() { gl_Position = vec4(" + kCornerAttribute + ", 0.0, 1.0); }\n";
    std::string authorText = text.text;
    if (text.ownMain) {
        // Its own version line gives way to the header's.
        blankVersionLine(authorText);
    }
    ReadChannelComments(text.own.empty() ? authorText : text.own, s.channels, text.merged);
    const std::string h = header(glslVersion, authorText, text.ownMain, s.channels);
    s.headerLines = countLines(h);
    s.authorLines = countLines(authorText);
    s.lines = text.lines;
    s.fragment = h + authorText;
    if (!authorText.empty() && authorText.back() != '\n') s.fragment += '\n';
    if (!text.ownMain) s.fragment += kMain;
    return s;
}

void ReadChannelComments(const std::string& authorText, ChannelImage (&channels)[kChannels], const std::string& merged) {
    for (ChannelImage& c : channels) c = ChannelImage{};
    for (auto [line, comment] : ReadTopComments(authorText)) {
        const bool bracketed = comment.size() > 2 && comment.front() == '[' && comment.back() == ']';
        if (bracketed) comment = trimmed(comment.substr(1, comment.size() - 2));
        if (comment.size() < 10 || comment.compare(0, 8, "iChannel") != 0) continue;
        const int n = comment[8] - '0';
        if (n < 0 || n >= kChannels) continue;
        const std::string rest = trimmed(comment.substr(9));
        if (rest.empty() || rest[0] != ':') continue;
        const std::string named = bracketed ? usualForm(comment, merged) : trimmed(rest.substr(1));
        ChannelImage& c = channels[n] = readChannel(line, named);
        // A part of the same merged file, named as the file's own parts are.
        if (merged.empty()) continue;
        if (const std::string part = partNamed(c.path); !part.empty()) {
            c.path.clear();
            c.buffer = PartName(merged, part);
        } else if (const std::string pass = partNamed(c.buffer); !pass.empty()) {
            c.buffer = PartName(merged, pass);
        }
    }
}

std::vector<std::string> AuthorLog(const std::string& log, const ShaderSource& source, const std::string& file) {
    // Mesa "0:12(5): error: ...", NVIDIA "0(12) : error C0000: ...", AMD and Intel
    // "ERROR: 0:12: ...". The first number is the source string, always 0 here.
    std::string line, column, message, kind;
    auto mesa = [&](LogLine l) {
        return l.blanks().digits() && l.take(":") && l.digits(&line) && l.take("(") && l.digits(&column) &&
               l.take(")") && l.blanks().take(":") && (message = l.blanks().rest(), true);
    };
    auto nvidia = [&](LogLine l) {
        return l.blanks().digits() && l.take("(") && l.digits(&line) && l.take(")") && l.blanks().take(":") &&
               (message = l.blanks().rest(), true);
    };
    auto others = [&](LogLine l) {
        l.blanks();
        kind = l.take("ERROR") ? "ERROR" : l.take("WARNING") ? "WARNING" : "";
        return !kind.empty() && l.blanks().take(":") && l.blanks().digits() && l.take(":") && l.digits(&line) &&
               l.blanks().take(":") && (message = l.blanks().rest(), true);
    };

    auto place = [&](const std::string& generatedLine, const std::string& column) {
        const long n = std::strtol(generatedLine.c_str(), nullptr, 10) - source.headerLines;
        if (n < 1) return file + ": in the added header:";
        if (n > source.authorLines) return file + ": in the added main:";
        if (static_cast<size_t>(n) <= source.lines.size()) {
            const ShaderTextLine& from = source.lines[static_cast<size_t>(n) - 1];
            return from.file + ":" + std::to_string(from.line) + (column.empty() ? "" : ":" + column) + ":";
        }
        return file + ":" + std::to_string(n) + (column.empty() ? "" : ":" + column) + ":";
    };

    std::vector<std::string> out;
    size_t at = 0;
    while (at < log.size()) {
        size_t end = log.find('\n', at);
        if (end == std::string::npos) end = log.size();
        std::string text = log.substr(at, end - at);
        at = end + 1;
        while (!text.empty() && (text.back() == '\r' || text.back() == '\0')) text.pop_back();
        if (trimmed(text).empty()) continue;
        if (mesa(LogLine(text))) out.push_back(place(line, column) + " " + message);
        else if (nvidia(LogLine(text))) out.push_back(place(line, "") + " " + message);
        else if (others(LogLine(text))) out.push_back(place(line, "") + " " + kind + ": " + message);
        else out.push_back(file + ": " + text);
    }
    return out;
}
