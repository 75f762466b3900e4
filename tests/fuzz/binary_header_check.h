// binary_header_check.h: the library and executable header reader fed arbitrary bytes, and what
// must hold whatever they hold.
//
//     std::string broken = CheckBinaryHeader(bytes, size);   // "" when every check held
//
// The checks: reading is a pure function of the bytes (twice, the same header); a file that is
// neither ELF nor PE says nothing about a machine or what it needs; the width is 0, 32 or 64; the
// problem and the description are one line each; a GLIBC version starts with a digit and
// compares equal to itself. The bytes, halved, are also two version texts: comparing them either
// way gives opposite signs. Crashes, leaks and undefined behaviour are for the sanitizers to find.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

std::string CheckBinaryHeader(const uint8_t* data, size_t size);
