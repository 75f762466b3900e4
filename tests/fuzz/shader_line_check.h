// shader_line_check.h: the shader plug-in's readers of what an author writes, fed arbitrary
// bytes, and what must hold whatever they hold.
//
//     std::string broken = CheckShaderLine(bytes, size);   // "" when every check held
//
// The bytes up to the first NUL are a script line as ExecuteDLL receives it: a line that reads
// has a file name without blanks or commas, at most kMaxParams finite numbers and well-formed
// track names, and written back in the plug-in's own form reads into the same line. All the
// bytes are also a shader file: the `// iChannelN:` comments name channels at lines of the file,
// their paths trimmed; and, as a driver's log, every line of it is placed at a line of the
// author's text or said to be outside it. Crashes, leaks and undefined behaviour are for the
// sanitizers to find.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

std::string CheckShaderLine(const uint8_t* data, size_t size);
