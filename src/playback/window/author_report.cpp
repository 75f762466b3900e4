#include "playback/window/author_report.h"

#include <cstdio>

namespace {
const char* g_programName = kProgramName;
std::function<std::string(std::string_view)> g_places;
}  // namespace

void SetAuthorReportName(const char* programName) { g_programName = programName; }

void SetAuthorReportPlaces(std::function<std::string(std::string_view)> translate) {
    g_places = std::move(translate);
}

void SayToAuthor(const std::string& text) {
    // One write for the whole line, so that lines from elsewhere cannot cut into it.
    const std::string line = std::string(g_programName) + ": " + (g_places ? g_places(text) : text) + "\n";
    std::fwrite(line.data(), 1, line.size(), stderr);
    std::fflush(stderr);
}
