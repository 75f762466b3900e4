// source_text.h: how a demo source writes the two kinds of value that need more than TOML's own
// types: the demo file's texts, which are bytes, and its times, which are hundredths of a second.
//
//     std::string bytes, problem;
//     SourceTextToBytes("Caf\u00e9", bytes, problem);   // true: bytes "Caf\xE9"
//     BytesToSourceText("exit ");                       // "\"exit \"", a TOML basic string
//     int32_t hundredths;
//     ParseSourceTime("1:02.5", hundredths, problem);   // true: 6250
//     FormatSourceTime(6250);                           // "1:02.5"
//
// Texts: byte b is the character U+00bb, one way only, whatever code page the demo was written
// in ("é" is 0xE9; "€" has no byte: write "\u0080" for Windows-1252's). A character above U+00FF
// is refused, and so are a line feed, a carriage return and 0x1A, which would end the text's line
// or the file. Written back, every text is a quoted basic string, so blanks at either end stay;
// bytes that would not show (0x00-0x1F, 0x7F, 0x80-0xA0, 0xAD) are escaped, \t or \u00XX.
//
// Times carry their unit: "14s", "14.5s", "250ms", "1400cs", or "1:02.5" (seconds two digits,
// below 60), with an optional sign; they must be whole hundredths ("5ms" is refused) and fit in
// 32 bits. Written back as seconds below a minute ("4.5s"), as "1:02.5" or "12:00" from one on.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

// A TOML string's UTF-8 as the demo file's bytes. False, with `problem` set to what was expected
// and found ("expected ..., found ..."), for a text that has no bytes or cannot be written.
bool SourceTextToBytes(std::string_view utf8, std::string& bytes, std::string& problem);
// Bytes as a TOML basic string, quotes included, that SourceTextToBytes turns back into them.
std::string BytesToSourceText(std::string_view bytes);

// The time's hundredths of a second. False, with `problem` set, for anything else.
bool ParseSourceTime(std::string_view text, int32_t& hundredths, std::string& problem);
// The time as the source writes it, without quotes.
std::string FormatSourceTime(int32_t hundredths);
// A controller key's time, in milliseconds, in the same forms ("0.125s", "1:02.005").
std::string FormatTrackTime(int32_t milliseconds);
