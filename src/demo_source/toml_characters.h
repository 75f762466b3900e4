// toml_characters.h: the characters of a source that the TOML parser cannot be handed where they
// stand, found before it reads the text.
//
//     SourcePlace at;
//     std::string problem;
//     if (FindUnparsableCharacter(text, at, problem)) throw DemoSourceError(name, at, problem);
//
// Debian 12's toml++ (3.3.0) tests a character for whitespace with a generated table that reaches
// __builtin_unreachable for U+00A1-U+0499, U+2C5E-U+2FFF, U+3001-U+3057 and U+FB26-U+FEFE
// (undefined behaviour: "é" typed in a key is enough). It makes that test outside texts and
// comments (a quote right after a bare word opens no text there: the parser reads on), after a
// backslash in a text and, in a multi-line text, on the first character after a line-ending
// backslash and its blanks. Outside texts and comments, and after a backslash, no
// such character is TOML anyway; after a line-ending backslash it is, and is refused too, with
// the escape to write it as. Texts and comments otherwise keep every character. Invalid UTF-8
// ends the search: the parser refuses it before it looks at any character as whitespace.
#pragma once

#include <string>
#include <string_view>

#include "demo_source/demo_source.h"

// True, with the character's place (line and column in characters, from 1) and the problem
// ("expected ..., found ..."), for the first such character.
bool FindUnparsableCharacter(std::string_view text, SourcePlace& at, std::string& problem);
