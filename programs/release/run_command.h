// run_command.h: runs a program with an argument list (never through a shell, so no name in a
// demo's folder can change what runs) and collects what it prints.
//
//     CommandResult built = runCommand({"cmake", "--build", dir}, {});
//     if (built.status != 0) std::cerr << built.output;
#pragma once

#include <string>
#include <vector>

struct CommandResult {
    int status = -1;     // the exit status; 128 + N after signal N; -1 when it did not start
    std::string output;  // standard output and standard error, interleaved as written
};

struct CommandDesc {
    std::string workDir;  // empty: this process's working folder
    bool passThrough = false;  // print to this process's streams instead of collecting
    std::vector<std::string> environment;  // "NAME=value" set for the program, beside the inherited ones
};

CommandResult runCommand(const std::vector<std::string>& argv, const CommandDesc& desc);
// Whether `program` is found on PATH as an executable file.
bool onPath(const std::string& program);
