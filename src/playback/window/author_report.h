// author_report.h: a program's messages to a demo's author, on standard error.
//
//     SayToAuthor(kProgramName, "data/demo.file:30: plug-in 'bad' does not load: ./bad: No such file or directory");
//     // vantor2-player: data/demo.file:30: plug-in 'bad' does not load: ./bad: No such file or directory
//
// One line each, behind the program's name; the window shows nothing of them.
#pragma once

#include <string>

inline constexpr const char* kProgramName = "vantor2-player";

void SayToAuthor(const char* program, const std::string& text);
