// shader_file.h: an author's shader file read as the shader plug-in reads it, with no OpenGL.
//
//     std::string text, why;
//     if (!ReadShaderFile("data/sky.frag", text, why)) print("data/sky.frag: " + why);  // "cannot read it: ..."
#pragma once

#include <string>

// Files larger than this are refused unread: no shader is that long.
constexpr long kMaxShaderBytes = 1 << 20;

// False, with what is wrong in `why` ("cannot read it: No such file or directory"), for a file that cannot be opened or read, one larger than
// kMaxShaderBytes, or one holding a NUL byte (the driver reads a source only up to one).
bool ReadShaderFile(const std::string& path, std::string& text, std::string& why);
