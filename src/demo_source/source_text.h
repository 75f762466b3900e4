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
// Texts. A demo file's texts are bytes, most often in the Windows code page; a source is UTF-8.
// The mapping is one way only: byte b is the character U+00bb, so bytes 0x00-0x7F are ASCII and
// 0x80-0xFF are U+0080-U+00FF (for the Latin-1 letters, the character itself: "é" is 0xE9). A
// character above U+00FF has no byte and is refused, even where the code page has one ("€" is
// 0x80 in Windows-1252: write "\u0080"). A text cannot hold a line feed, a carriage return or the
// byte 0x1A: in the demo file they would end the text's line, or the file.
// Written back, every text is a TOML basic string in double quotes, so that blanks at either end
// stay; control bytes (0x00-0x1F, 0x7F, 0x80-0xA0) and the soft hyphen 0xAD, which would not
// show, are written as escapes: \t for the tab, \u00XX for the others.
//
// Times. A time is a text with its unit: "14s", "14.5s", "250ms", "1400cs" (hundredths), or
// minutes and seconds "1:02.5" (the seconds two digits, below 60); a sign "-" or "+" may come
// first. It must be a whole number of hundredths ("0.125s" and "5ms" are refused) and fit the
// demo file's 32-bit number. Written back: seconds below a minute ("0s", "4.5s", "45.95s"),
// minutes and seconds from a minute on ("1:02.5", "12:00").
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
