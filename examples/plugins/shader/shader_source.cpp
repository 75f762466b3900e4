/*
 * Wraps an author's shader text into complete GLSL sources, and maps the driver's complaints back
 * to the author's lines. AssembleShader counts the lines of the header and of the author's text
 * while joining them; AuthorLog later subtracts those counts, so both must work on the same
 * ShaderSource. The image comments at the top of the text are read separately and do not change
 * the source.
 */
#include "shader_source.h"

#include <algorithm>
#include <cstdlib>
#include <regex>

namespace {

// A last line without a newline counts too: "a\nb" and "a\nb\n" both give 2.
int countLines(const std::string& text) {
    if (text.empty()) return 0;
    return static_cast<int>(std::count(text.begin(), text.end(), '\n')) + (text.back() != '\n');
}

// The version line must stay first, as GLSL demands. Each piece ends in a newline, so the author's
// text starts on a line of its own.
std::string header(int glslVersion) {
    std::string h = "#version " + std::to_string(glslVersion) + "\n";
    h += "uniform vec3 iResolution;\n"
         "uniform float iTime;\n"
         "uniform float iTimeDelta;\n"
         "uniform int iFrame;\n"
         "uniform vec4 iMouse;\n"
         "uniform vec4 iDate;\n"
         "uniform float iSampleRate;\n"
         "uniform vec3 iChannelResolution[4];\n"
         "uniform sampler2D iChannel0;\n"
         "uniform sampler2D iChannel1;\n"
         "uniform sampler2D iChannel2;\n"
         "uniform sampler2D iChannel3;\n"
         "uniform vec3 iBlock;\n"
         "uniform float iParam[8];\n"
         "uniform vec2 vantor_origin;\n"
         "uniform float vantor_opaque;\n";
    if (glslVersion >= 330) h += "layout(location = 0) out vec4 vantor_color;\n";
    else if (glslVersion >= 130) h += "out vec4 vantor_color;\n";
    // GLSL 1.20 has texture2D and gl_FragColor only; shaders in the convention call texture().
    else h += "#define texture texture2D\n#define vantor_color gl_FragColor\n";
    return h;
}

// gl_FragCoord counts from the window's corner; subtracting vantor_origin makes it count from the
// viewport's. With vantor_opaque at 1 the alpha becomes 1, at 0 the author's alpha stays.
const char* kMain =
    "void main() {\n"
    "    vec4 color = vec4(0.0);\n"
    "    mainImage(color, gl_FragCoord.xy - vantor_origin);\n"
    "    vantor_color = vec4(color.rgb, mix(color.a, 1.0, vantor_opaque));\n"
    "}\n";

// Dropping '\r' lets files with Windows line ends read the same.
std::string trimmed(const std::string& s) {
    const size_t first = s.find_first_not_of(" \t\r");
    if (first == std::string::npos) return "";
    return s.substr(first, s.find_last_not_of(" \t\r") - first + 1);
}

}  // namespace

ShaderSource AssembleShader(const std::string& authorText, int glslVersion) {
    ShaderSource s;
    const std::string input = glslVersion >= 130 ? "in" : "attribute";
    s.vertex = "#version " + std::to_string(glslVersion) + "\n" + input + " vec2 " + kCornerAttribute +
               ";\nvoid main() { gl_Position = vec4(" + kCornerAttribute + ", 0.0, 1.0); }\n";
    const std::string h = header(glslVersion);
    // Counted rather than fixed, because the header's length varies: 18 lines for version 330, 19
    // for 120 with its two defines.
    s.headerLines = countLines(h);
    s.authorLines = countLines(authorText);
    s.fragment = h + authorText;
    // Without this newline, a closing "//" comment in the author's text would swallow the start of
    // main.
    if (!authorText.empty() && authorText.back() != '\n') s.fragment += '\n';
    s.fragment += kMain;
    ReadChannelComments(authorText, s.channels);
    return s;
}

void ReadChannelComments(const std::string& authorText, ChannelImage (&channels)[kChannels]) {
    // Cleared first, so a reused array keeps no image from an earlier text.
    for (ChannelImage& c : channels) c = ChannelImage{};
    size_t at = 0;
    for (int line = 1; at < authorText.size(); ++line) {
        size_t end = authorText.find('\n', at);
        if (end == std::string::npos) end = authorText.size();
        const std::string text = trimmed(authorText.substr(at, end - at));
        at = end + 1;
        if (text.empty()) continue;
        if (text.compare(0, 2, "//") != 0) break;  // the first line of code ends the list
        const std::string comment = trimmed(text.substr(2));
        // "iChannel0:" has 10 characters; the size test also makes comment[8] and substr(9) valid.
        if (comment.size() < 10 || comment.compare(0, 8, "iChannel") != 0) continue;
        const int n = comment[8] - '0';
        if (n < 0 || n >= kChannels) continue;
        const std::string rest = trimmed(comment.substr(9));
        // The colon must follow the single digit, blanks aside: "iChannel12: a.png" leaves "2:
        // a.png" and is skipped.
        if (rest.empty() || rest[0] != ':') continue;
        // A later comment for the same channel replaces the earlier one.
        channels[n] = {line, trimmed(rest.substr(1))};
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
        return file + ":" + std::to_string(n) + (column.empty() ? "" : ":" + column) + ":";
    };

    std::vector<std::string> out;
    size_t at = 0;
    while (at < log.size()) {
        size_t end = log.find('\n', at);
        if (end == std::string::npos) end = log.size();
        std::string line = log.substr(at, end - at);
        at = end + 1;
        while (!line.empty() && (line.back() == '\r' || line.back() == '\0')) line.pop_back();
        if (trimmed(line).empty()) continue;
        std::smatch m;
        if (std::regex_match(line, m, mesa)) out.push_back(place(m[1], m[2]) + " " + m[3].str());
        else if (std::regex_match(line, m, nvidia)) out.push_back(place(m[1], "") + " " + m[2].str());
        else if (std::regex_match(line, m, others)) out.push_back(place(m[2], "") + " " + m[1].str() + ": " + m[3].str());
        else out.push_back(file + ": " + line);
    }
    return out;
}
