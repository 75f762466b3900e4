/*
 * Builds the GLSL handed to the driver and leads the driver's complaints back to the author's
 * lines. AssembleShader() reads the channel comments first, because header() declares a cube
 * sampler for channels that name a cube map, then joins the header, the author's text and, for a
 * file without its own main, kMain. It also stores how many lines the header and the author's text
 * take. AuthorLog() depends on those counts, so text added ahead of the author's must be part of
 * what is counted as header.
 */
#include "shader_source.h"

#include <algorithm>
#include <cstdlib>
#include <regex>

#include "shader_file.h"

namespace {

// A last line without a newline counts too: "a\nb" and "a\nb\n" both give 2, and an empty text
// gives 0.
int countLines(const std::string& text) {
    if (text.empty()) return 0;
    return static_cast<int>(std::count(text.begin(), text.end(), '\n')) + (text.back() != '\n');
}

struct Input {
    const char* declaration;  // as the header writes it
    const char* name;
};
// declares() searches for the name while header() writes the declaration, so the two columns must
// agree.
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

// Whether the text declares a uniform of that name itself.
bool declares(const std::string& text, const char* name) {
    // Expects one word, the type, between uniform and the name. The closing \b keeps iTime from
    // matching iTimeDelta.
    const std::regex declaration(std::string(R"(\buniform\s+\w+\s+)") + name + R"(\b)");
    return std::regex_search(text, declaration);
}

// `ownMain`: the file has its own main, writes its own output and may declare inputs itself.
std::string header(int glslVersion, const std::string& authorText, bool ownMain, const ChannelImage (&channels)[kChannels]) {
    // Core GLSL from 1.50 on has no gl_FragColor, so a file that writes it gets "#version 330
    // compatibility", for instance. Version lines before 1.50 take no profile word.
    const bool fragColor = ownMain && authorText.find("gl_FragColor") != std::string::npos;
    std::string h = "#version " + std::to_string(glslVersion) + (fragColor && glslVersion >= 150 ? " compatibility" : "") + "\n";
    for (const Input& input : kInputs) {
        // The file's own declaration stands alone, as a second one of another type would not
        // compile.
        if (ownMain && declares(authorText, input.name)) continue;
        const std::string name = input.name;
        // The length of 9 lets iChannel0 to iChannel3 through but not iChannelTime or
        // iChannelResolution, so name[8] is a digit here.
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
    // GLSL takes a layout location on a fragment output from 3.30 on; for 1.30 up to that, the
    // location is bound before linking instead.
    if (glslVersion >= 330) h += "layout(location = 0) out vec4 vantor_color;\n";
    else if (glslVersion >= 130) h += "out vec4 vantor_color;\n";
    else h += std::string(texture) + "#define vantor_color gl_FragColor\n";
    return h;
}

// Subtracting vantor_origin makes the author's coordinates start at the drawing's own corner.
// vantor_opaque at 1 forces alpha to 1, and at 0 it keeps the author's: an alpha of 0.3 comes out
// as 1.0 or 0.3.
const char* kMain =
    "void main() {\n"
    "    vec4 color = vec4(0.0);\n"
    "    mainImage(color, gl_FragCoord.xy - vantor_origin);\n"
    "    vantor_color = vec4(color.rgb, mix(color.a, 1.0, vantor_opaque));\n"
    "}\n";

// Carriage returns count as blanks, so files with Windows line ends read the same.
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
        // Takes words off the end until one is no sampling word: "my file.frag nearest clamp"
        // gives up clamp, then nearest, and stops at file.frag, leaving "my file.frag". If two
        // words contradict, the one further left is read last and wins. A name without blanks is
        // never taken for a sampling word.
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
        // Splits at commas and drops empty faces, so a trailing comma does no harm. The number of
        // faces is not checked here.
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
    // Blanks are dropped before comparing, so "Buffer A" and "BufferA" both give "BufferA", while
    // "Buffer E" and "bufferA" give an empty string.
    std::string joined;
    for (const char c : name)
        if (c != ' ') joined += c;
    return joined.size() == 7 && joined.compare(0, 6, "Buffer") == 0 && joined[6] >= 'A' && joined[6] <= 'D' ? joined : "";
}

// "iChannel0: BufferA, filter = mipmap, wrap = clamp" (inside the brackets): the channel line
// that the usual form would write.
std::string usualForm(const std::string& bracketed, const std::string& merged) {
    // The caller has already found a colon after the channel's number, so colon is a valid
    // position. In a merged file, the example above becomes "buffer BufferA linear clamp": any
    // filter other than nearest counts as linear.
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
    // The sampling words are added for buffers only; readChannel() would take them as part of an
    // image's path.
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
    // GLSL 1.30 brought in for vertex inputs; before that the keyword is attribute.
    const std::string input = glslVersion >= 130 ? "in" : "attribute";
    s.vertex = "#version " + std::to_string(glslVersion) + "\n" + input + " vec2 " + kCornerAttribute +
               ";\nvoid main() { gl_Position = vec4(" + kCornerAttribute + ", 0.0, 1.0); }\n";
    std::string authorText = text.text;
    if (text.ownMain) {
        // Its own version line gives way to the header's; the blank keeps every line's number.
        static const std::regex version(R"(^[ \t]*#[ \t]*version[^\n]*)", std::regex::multiline);
        // GLSL wants the version line ahead of all other code, and the header has already written
        // one. The pattern stops before the newline, so the line is emptied and not removed.
        authorText = std::regex_replace(authorText, version, "", std::regex_constants::format_first_only);
    }
    // Must run before header(), which looks at s.channels for cube maps. When text.own is filled,
    // the comments come from there and not from the joined text.
    ReadChannelComments(text.own.empty() ? authorText : text.own, s.channels, text.merged);
    const std::string h = header(glslVersion, authorText, text.ownMain, s.channels);
    s.headerLines = countLines(h);
    s.authorLines = countLines(authorText);
    s.lines = text.lines;
    s.fragment = h + authorText;
    // Without this newline an author's last line such as "// end" would swallow the start of
    // kMain. countLines() has already counted the unfinished line, so authorLines stays right.
    if (!authorText.empty() && authorText.back() != '\n') s.fragment += '\n';
    if (!text.ownMain) s.fragment += kMain;
    return s;
}

void ReadChannelComments(const std::string& authorText, ChannelImage (&channels)[kChannels], const std::string& merged) {
    // Starts from empty channels, so nothing from an earlier text remains. If a channel is named
    // twice, the later comment replaces the earlier.
    for (ChannelImage& c : channels) c = ChannelImage{};
    for (auto [line, comment] : ReadTopComments(authorText)) {
        const bool bracketed = comment.size() > 2 && comment.front() == '[' && comment.back() == ']';
        if (bracketed) comment = trimmed(comment.substr(1, comment.size() - 2));
        // "iChannel0:" has 10 characters, the shortest comment that can count, so comment[8] below
        // exists.
        if (comment.size() < 10 || comment.compare(0, 8, "iChannel") != 0) continue;
        const int n = comment[8] - '0';
        if (n < 0 || n >= kChannels) continue;
        const std::string rest = trimmed(comment.substr(9));
        // Blanks before the colon are allowed, as in "iChannel0 : sky.png", but "iChannel01:"
        // leaves "1:" and is skipped.
        if (rest.empty() || rest[0] != ':') continue;
        const std::string named = bracketed ? usualForm(comment, merged) : trimmed(rest.substr(1));
        ChannelImage& c = channels[n] = readChannel(line, named);
        // A part of the same merged file, named as the file's own parts are.
        if (merged.empty()) continue;
        // In a merged file a bare "BufferA" was read as an image path; it moves to buffer under
        // the part's full name. The next branch does the same for one written with "buffer", and
        // keeps the sampling that readChannel() set.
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
    static const std::regex mesa(R"(^\s*\d+:(\d+)\((\d+)\)\s*:\s*(.*)$)");
    static const std::regex nvidia(R"(^\s*\d+\((\d+)\)\s*:\s*(.*)$)");
    static const std::regex others(R"(^\s*(ERROR|WARNING)\s*:\s*\d+:(\d+)\s*:\s*(.*)$)");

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
        std::string line = log.substr(at, end - at);
        // Steps over the newline; after an unfinished last line it lands past the end, which stops
        // the loop.
        at = end + 1;
        while (!line.empty() && (line.back() == '\r' || line.back() == '\0')) line.pop_back();
        if (trimmed(line).empty()) continue;
        std::smatch m;
        // Only Mesa's form carries a column. A line that fits none of the three forms is kept
        // whole behind the file's name, so no complaint is lost.
        if (std::regex_match(line, m, mesa)) out.push_back(place(m[1], m[2]) + " " + m[3].str());
        else if (std::regex_match(line, m, nvidia)) out.push_back(place(m[1], "") + " " + m[2].str());
        else if (std::regex_match(line, m, others)) out.push_back(place(m[2], "") + " " + m[1].str() + ": " + m[3].str());
        else out.push_back(file + ": " + line);
    }
    return out;
}
