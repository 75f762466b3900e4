// shader_source.h: from an author's shader file to the sources the driver compiles, and from
// the driver's log back to the author's lines.
//
//     ShaderSource s = AssembleShader(fileText, 330);
//     compile(s.vertex); compile(s.fragment);
//     for (const std::string& line : AuthorLog(driverLog, s, "data/sky.frag")) print(line);
//
// The author writes mainImage(out vec4 fragColor, in vec2 fragCoord) and nothing else; the
// fragment source is a header (the version line, the uniforms, the output), the author's text
// unchanged, then a main that calls mainImage with the pixel's position in the viewport and
// writes its colour, opaque unless the uniform vantor_opaque is 0.
#pragma once

#include <string>
#include <vector>

constexpr int kChannels = 4;

struct ChannelImage {
    int line = 0;      // the comment's line in the author's file, from 1
    std::string path;  // empty: the channel is black
};

struct ShaderSource {
    std::string vertex;
    std::string fragment;
    int headerLines = 0;  // lines before the author's first line in the fragment source
    int authorLines = 0;
    ChannelImage channels[kChannels];
};

// glslVersion is 330, 130 or 120 (see GlFunctionsLoad).
ShaderSource AssembleShader(const std::string& authorText, int glslVersion);

// The images named at the top of the file, in comment lines such as "// iChannel0: data/a.png".
// Only the comment lines and blank lines before the first line of code count.
void ReadChannelComments(const std::string& authorText, ChannelImage (&channels)[kChannels]);

// The driver's log, one entry per line, each line reference in the common forms ("0:12(5):",
// "0(12) :", "ERROR: 0:12:") turned into "file:line:" of the author's file, or into "file: in
// the added header:" / "file: in the added main:" when it points outside the author's text.
std::vector<std::string> AuthorLog(const std::string& log, const ShaderSource& source, const std::string& file);

// The attribute that carries the corners of the triangle covering the viewport.
constexpr const char* kCornerAttribute = "vantor_corner";
constexpr const char* kColorOutput = "vantor_color";
