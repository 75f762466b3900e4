// author_report.h: the player's messages to a demo's author, on standard error.
//
//     SayToAuthor("data/demo.file:30: plug-in 'bad' does not load: ./bad: No such file or directory");
//     // vantor2-player: data/demo.file:30: plug-in 'bad' does not load: ./bad: No such file or directory
//
// One line each, behind the program's name; the window shows nothing of them. A tool on the
// player's shell names itself instead: SetAuthorReportName("vantor2-preview").
#pragma once

#include <string>

inline constexpr const char* kProgramName = "vantor2-player";

void SayToAuthor(const std::string& text);
void SetAuthorReportName(const char* programName);  // kProgramName until set
