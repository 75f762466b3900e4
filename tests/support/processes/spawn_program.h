// spawn_program.h: starts a program for a test the way a shell starts one in the foreground.
//
//     pid_t pid = SpawnProgram({PLAYER_PATH, "-w"}, {{"DISPLAY", ":5"}, {"WAYLAND_DISPLAY", std::nullopt}},
//                              "player_stdout.txt", "player_stderr.txt");
//
// The environment is this process's with SDL's dummy audio driver (tests make no sound), then the
// changes given: a value sets a variable, none removes it. SIGINT and SIGTERM are at their
// defaults and unblocked whatever this test inherited: a test run in the background would
// otherwise hand on an ignored SIGINT. Standard output and error go to files in the working
// directory; with no file for standard error it goes with standard output.
#pragma once

#include <sys/types.h>

#include <optional>
#include <string>
#include <utility>
#include <vector>

using EnvironmentChanges = std::vector<std::pair<std::string, std::optional<std::string>>>;

// The process id, or -1 when the program could not be started.
pid_t SpawnProgram(const std::vector<std::string>& arguments, const EnvironmentChanges& changes,
                   const std::string& outputFile, const std::string& errorFile = "");
