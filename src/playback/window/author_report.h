// author_report.h: the player's messages to a demo's author, on standard error.
//
//     SayToAuthor("data/demo.file:30: plug-in 'bad' does not load: ./bad: No such file or directory");
//     // vantor2-player: data/demo.file:30: plug-in 'bad' does not load: ./bad: No such file or directory
//
// One line each, behind the program's name; the window shows nothing of them. A tool on the
// player's shell names itself instead: SetAuthorReportName("vantor2-preview").
#pragma once

#include <functional>
#include <string>
#include <string_view>

inline constexpr const char* kProgramName = "vantor2-player";

void SayToAuthor(const std::string& text);
void SetAuthorReportName(const char* programName);  // kProgramName until set
// Places in the messages name the file the reader read. A tool that hands the reader a file built
// in memory (a demo source) turns them back into the author's with this; none by default.
void SetAuthorReportPlaces(std::function<std::string(std::string_view)> translate);
