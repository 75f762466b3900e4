#include "shell/author_report.h"

#include <cstdio>

void SayToAuthor(const std::string& text) {
    // One write for the whole line, so that lines from elsewhere cannot cut into it.
    const std::string line = std::string(kProgramName) + ": " + text + "\n";
    std::fwrite(line.data(), 1, line.size(), stderr);
    std::fflush(stderr);
}
