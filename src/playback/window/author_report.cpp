#include "playback/window/author_report.h"

#include <cstdio>

namespace {
const char* g_programName = kProgramName;
}  // namespace

void SetAuthorReportName(const char* programName) { g_programName = programName; }

void SayToAuthor(const std::string& text) {
    // One write for the whole line, so that lines from elsewhere cannot cut into it.
    const std::string line = std::string(g_programName) + ": " + text + "\n";
    std::fwrite(line.data(), 1, line.size(), stderr);
    std::fflush(stderr);
}
