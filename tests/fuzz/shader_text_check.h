// shader_text_check.h: a shader file and the files it names, from arbitrary bytes, read as the
// shader plug-in reads them (the byte-order mark, `#include "FILE"`, `// common: FILE`), and what
// must hold whatever they hold.
//
//     std::string broken = CheckShaderText(bytes, size);   // "" when every check held
//
// The bytes are files split at each NUL (a shader holds none): the first is the shader
// "main.frag", each other one its name up to its first line break, then its text. The reader
// finds and reads them in memory, as the disk would give them: a backslash is a slash, and a
// name differing in case only finds a file when none has the name exactly.
//
// What reads is every line of the files it took (a merged file's lines above its parts, its
// Common part and its Image part), each at the file and line it says, each line of a file at
// most once; a refusal is one line at a line of a file that names what is missing.
// Crashes, leaks and undefined behaviour are for the sanitizers to find.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

std::string CheckShaderText(const uint8_t* data, size_t size);
