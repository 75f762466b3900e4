// bad_demo_files.h: a table of broken and unusual demo files, for every test that reads demo
// files the player's way: each row writes data/demo.file (or what stands in its place) into the
// working directory.
//
//     for (const DemoRow& row : BadDemoFileRows()) { row.make(); read("data/demo.file"); }
//
// Most rows change one line of a small, whole demo file (kLayout) or cut it short; others are
// noise, huge lines and malformed or huge counts. Contents are made when a row runs, so holding
// the table costs little.
#pragma once

#include <cstdint>
#include <functional>
#include <ostream>
#include <string>
#include <vector>

using Lines = std::vector<std::string>;

// A whole demo file in 33 lines: the five header lines, one scene "Intro" with one time block
// (0 to 1000 hundredths) and one layer whose effect has the variable speed[0] = "2.5", the line
// "cube speed[0]" and the plug-in list "cube". Played, the plug-in 'cube' gets '2.5,0,0'.
extern const Lines kLayout;

std::string join(const Lines& lines, const char* end = "\n");
std::string layoutWith(int number, const std::string& text);  // kLayout with line `number` (1-based) replaced
std::string layoutLines(size_t first, size_t last);           // its lines first to last (1-based), with line ends
std::string noise(size_t size, uint32_t seed);                // random bytes, the same for a seed
std::string withoutEndOfFile(std::string s);                  // 0x1A bytes made 0x1B

struct DemoRow {
    std::string name;
    std::function<void()> make;  // writes data/demo.file (or whatever stands in its place)
    std::string expected = {};   // when given, the reader's error must be exactly this text
    // When given, what the player run on the row writes to standard error about the demo, each
    // line after "vantor2-player: ", in order (the kLayout's music files are never there).
    std::vector<std::string> says = {};
};

std::vector<DemoRow> BadDemoFileRows();

inline void PrintTo(const DemoRow& row, std::ostream* out) { *out << row.name; }  // for parameterised tests
