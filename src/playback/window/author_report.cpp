#include "playback/window/author_report.h"

#include <cstdio>

void SayToAuthor(const char* program, const std::string& text) {
    // One write for the whole line, so that lines from elsewhere cannot cut into it.
    const std::string line = std::string(program) + ": " + text + "\n";
    std::fwrite(line.data(), 1, line.size(), stderr);
    std::fflush(stderr);
}
