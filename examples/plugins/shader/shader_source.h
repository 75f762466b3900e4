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

#include "shader_text.h"

constexpr int kChannels = 4;

struct ChannelImage {
    int line = 0;      // the comment's line in the author's file, from 1
    std::string path;  // an image; empty: the channel is black unless one of the others is set
    bool keyboard = false;  // "// iChannelN: keyboard": the convention's keyboard, with no key down
    bool music = false;     // "// iChannelN: music": the demo's music as the sound texture (music_texture.h)
    // "// iChannelN: buffer FILE [nearest|linear] [clamp|repeat]": what the pass FILE drew,
    // sampled linearly and clamped at the edges unless the words say otherwise.
    std::string buffer;
    bool nearest = false, repeat = false;
    // "// iChannelN: cube FILE" (the six faces side by side) or "cube F1, F2, F3, F4, F5, F6"
    // (a file a face), faces in the order +X, -X, +Y, -Y, +Z, -Z; the header declares the
    // channel a samplerCube.
    std::vector<std::string> cube;
};

struct ShaderSource {
    std::string vertex;
    std::string fragment;
    int headerLines = 0;  // lines before the author's first line in the fragment source
    int authorLines = 0;
    std::vector<ShaderTextLine> lines;  // where each author line came from; empty: the file's own
    ChannelImage channels[kChannels];
};

// glslVersion is 330, 130 or 120 (see GlFunctionsLoad). The text as it stands, with no file read.
ShaderSource AssembleShader(const std::string& authorText, int glslVersion);
// The text of a file as ReadShaderText made it. For a file with a main() of its own, the header
// declares only the inputs the file does not declare itself and no output, and no main is added;
// a #version line of the file's own gives way to the header's (a blank line keeps the count),
// which is a compatibility one where the file writes gl_FragColor.
ShaderSource AssembleShader(const ShaderText& text, int glslVersion);

// The images named at the top of the file, in comment lines such as "// iChannel0: data/a.png"
// (or "// iChannel0: keyboard", "// iChannel0: music", "// iChannel1: buffer data/a.frag nearest", "// iChannel2: cube sky.png").
// Only the comment lines and blank lines before the first line of code count.
// In a part of the merged file `merged` (shader_text.h), the channel lines may also be written
// as such files write them, "// [iChannel0: BufferA, filter = nearest, wrap = repeat]"
// (filter nearest, linear or mipmap; wrap clamp or repeat; other settings are left aside), and
// a channel or buffer named BufferA..BufferD reads that part of the same file; "Keyboard" is
// the keyboard.
void ReadChannelComments(const std::string& authorText, ChannelImage (&channels)[kChannels],
                         const std::string& merged = "");

// The driver's log, one entry per line, each line reference in the common forms ("0:12(5):",
// "0(12) :", "ERROR: 0:12:") turned into "file:line:" of the author's file (or of the file the
// line was included from), or into "file: in the added header:" / "file: in the added main:"
// when it points outside the author's text.
std::vector<std::string> AuthorLog(const std::string& log, const ShaderSource& source, const std::string& file);

// The attribute that carries the corners of the triangle covering the viewport.
constexpr const char* kCornerAttribute = "vantor_corner";
constexpr const char* kColorOutput = "vantor_color";
