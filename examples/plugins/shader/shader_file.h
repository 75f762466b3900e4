// shader_file.h: an author's shader file read as the shader plug-in reads it, with no OpenGL.
//
//     std::string text, why;
//     if (!ReadShaderFile("data/sky.frag", text, why)) print("data/sky.frag: " + why);  // "cannot read it: ..."
#pragma once

#include <string>

// A file that a line or a shader names, found as the player finds files (vantor2_files.h): a
// backslash is a separator, and on Linux a file whose name differs in case only stands in for a
// missing one.
struct NamedFile {
    std::string path;  // the file to open; not found: the written path with slashes
    bool found = false;
    bool caseDiffers = false;  // found only by ignoring case, which only some systems do
};
NamedFile FindNamedFile(const std::string& written);

// A pass of a merged file (shader_text.h) is named by the file and its part's marker:
// "data/x.glsl [BufferA]" (BufferA to BufferD, or Image, the file's own name's part).
struct ShaderName {
    std::string file;  // the file to read
    std::string part;  // "BufferA".."BufferD", "Image"; empty: the name is the file's
};
ShaderName SplitShaderName(const std::string& name);
std::string PartName(const std::string& file, const std::string& part);

// Files larger than this are refused unread: no shader is that long.
constexpr long kMaxShaderBytes = 1 << 20;

// The file (SplitShaderName's, for a part's name) is found by FindNamedFile. False, with what is wrong in `why` ("cannot read it: No
// such file or directory"), for a file that cannot be opened or read, one larger than
// kMaxShaderBytes, or one holding a NUL byte (the driver reads a source only up to one).
bool ReadShaderFile(const std::string& path, std::string& text, std::string& why);
