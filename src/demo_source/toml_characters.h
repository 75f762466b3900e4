// toml_characters.h: the characters of a source that the TOML parser cannot be handed, replaced
// by stand-ins before it reads the text, and put back in what is read.
//
//     std::string masked;
//     SourcePlace at;
//     std::string problem;
//     if (!MaskUnparsableCharacters(text, masked, at, problem)) throw DemoSourceError(name, at, problem);
//     toml::parse(masked) ...  UnmaskCharacters(value) for every text, key and message read from it
//
// Debian 12's toml++ (3.3.0) tests characters for whitespace with a generated table that reaches
// __builtin_unreachable for U+00A1-U+0499, U+2C5E-U+2FFF, U+3001-U+3057 and U+FB26-U+FEFE
// (undefined behaviour: "é" typed in a key, after a value or after a line-ending backslash is
// enough). Each such character c is handed to the parser as U+F0000 + c instead, one character
// for one, so places stay where they are, and the parser treats those private-use characters as
// it treats the others: not whitespace, not part of a bare key. A source holding a character of
// U+F0000-U+FFFFF itself is refused, so that every stand-in reads back as what it stood for.
#pragma once

#include <string>
#include <string_view>

#include "demo_source/demo_source.h"

// `masked` is the text with stand-ins. False, with the place (line and column in characters,
// from 1) and the problem ("expected ..., found ..."), for a character of U+F0000-U+FFFFF.
// Bytes that are not UTF-8 are copied as they are, for the parser to refuse.
bool MaskUnparsableCharacters(std::string_view text, std::string& masked, SourcePlace& at, std::string& problem);
// The text with every stand-in turned back into the character it stands for.
std::string UnmaskCharacters(std::string_view text);
