// A plug-in that crashes, through the real player binary with no display: the player writes one
// report on standard error that names the plug-in, the export, where the demo stood, the text it
// handed over and the object the faulting instruction lies in, then dies by the same signal, as
// it would have without the report (under AddressSanitizer, whose handler the player's own
// hands the signal on to, ASan's report and exit follow instead).
#include <gtest/gtest.h>

#include <csignal>
#include <cstdio>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "tests/support/fixtures/demo_text.h"
#include "tests/support/processes/player_process.h"
#include "tests/support/fixtures/temp_dir.h"
#include "tests/support/processes/under_asan.h"

namespace {

struct CrashCase {
    const char* name;
    const char* line;                     // the script line sent to 'crasher' in scene 0, layer 0
    std::optional<std::string> inSetTime; // CRASHER_IN_SET_TIME, when the crash is in setTimeDLL
    std::vector<std::string> says;        // parts of the report, in order; LINE: the script line's
    const char* object;                   // the end of the faulting object's name
    bool intercepted = false;             // AddressSanitizer's runtime stands in for the C library
};

void PrintTo(const CrashCase& c, std::ostream* out) { *out << c.name; }

// The demo file's line that holds `text`, counted from 1.
int lineOf(const std::string& file, const std::string& text) {
    const size_t at = file.find(text + "\n");
    int line = 1;
    for (size_t i = 0; i < at; ++i) line += file[i] == '\n';
    return line;
}

class PluginCrash : public testing::TestWithParam<CrashCase> {
protected:
    TempWorkDir dir;
};

TEST_P(PluginCrash, IsReportedAndEndsTheProcessAsItWould) {
    const CrashCase& c = GetParam();
    installTestPlugin("crasher.so", "crasher");
    const std::string demo = DemoText().scene("Run", 0, 100000, {c.line}, {"crasher"}).text();
    writeFile("data/demo.file", demo);

    std::vector<std::pair<std::string, std::optional<std::string>>> environment = {
        {"DISPLAY", std::nullopt}, {"WAYLAND_DISPLAY", std::nullopt}, {"SDL_VIDEODRIVER", "offscreen"},
        {"CRASHER_IN_SET_TIME", c.inSetTime}};
    PlayerProcess player(PLAYER_PATH, {"-w"}, environment);
    const int code = player.waitExit(120);
    const std::string standardError = player.standardError();
#ifdef VANTOR_UNDER_ASAN
    EXPECT_NE(code, 0) << standardError;
#else
    EXPECT_EQ(code, 128 + SIGSEGV) << standardError;
#endif

    const std::string line = std::to_string(lineOf(demo, c.line));
    std::vector<std::string> says = c.says;
    says.push_back("vantor2-player:   SIGSEGV (invalid memory access) at address 0x0\n");
    says.push_back("vantor2-player:   in ");
#ifdef VANTOR_UNDER_ASAN
    if (!c.intercepted)
#endif
        says.push_back(std::string(c.object) + " (+0x");
    says.push_back("), instruction at 0x");
    size_t from = 0;
    for (std::string part : says) {
        if (const size_t at = part.find("LINE"); at != std::string::npos) part.replace(at, 4, line);
        const size_t found = standardError.find(part, from);
        EXPECT_NE(found, std::string::npos) << c.name << ": no '" << part << "' in its place in:\n" << standardError;
        if (found != std::string::npos) from = found + part.size();
    }
    // One report, however the signal is passed on.
    size_t reports = 0;
    for (size_t at = 0; (at = standardError.find("crashed in", at)) != std::string::npos; ++at) ++reports;
    EXPECT_EQ(reports, 1u) << standardError;

#ifndef VANTOR_UNDER_ASAN
    // The command the report gives finds the faulting line of the plug-in's own source.
    const std::string hint = "the source line: ";
    const size_t at = standardError.find(hint);
    ASSERT_NE(at, std::string::npos) << standardError;
    const std::string command = standardError.substr(at + hint.size(), standardError.find('\n', at) - at - hint.size());
    EXPECT_EQ(command.rfind("addr2line -f -C -e ", 0), 0u) << command;
    if (std::string(c.object) == "/crasher") {
        std::string resolved;
        if (std::FILE* pipe = popen((command + " 2>&1").c_str(), "r")) {
            char buffer[4096];
            for (size_t got; (got = std::fread(buffer, 1, sizeof buffer, pipe)) > 0;) resolved.append(buffer, got);
            pclose(pipe);
        }
        EXPECT_NE(resolved.find("crasher_plugin.c:"), std::string::npos) << command << "\n" << resolved;
    }
#endif
}

const CrashCase kCases[] = {
    {"a null pointer written in ExecuteDLL, in the first frame",
     "crasher null 2",
     std::nullopt,
     {"vantor2-player: plug-in 'crasher' crashed in ExecuteDLL\n", "vantor2-player:   scene 0, layer 0, demo time ",
      " ms, script line at data/demo.file:LINE\n", "vantor2-player:   text 'null 2,0,0'\n"},
     "/crasher"},
    {"a null pointer handed to the C library in ExecuteDLL, while preparing",
     "crasher libc 1",
     std::nullopt,
     {"vantor2-player: plug-in 'crasher' crashed in ExecuteDLL\n",
      "vantor2-player:   scene 0, layer 0, demo time 0 ms, script line at data/demo.file:LINE\n",
      "vantor2-player:   text 'libc 1,0,0'\n"},
     "/libc.so.6",
     true},
    {"a null pointer written in setTimeDLL",
     "crasher pass",
     "1",
     {"vantor2-player: plug-in 'crasher' crashed in setTimeDLL\n", "vantor2-player:   scene 0, demo time ",
      " ms\nvantor2-player:   text '"},
     "/crasher"},
};

INSTANTIATE_TEST_SUITE_P(Cases, PluginCrash, testing::ValuesIn(kCases), [](const testing::TestParamInfo<CrashCase>& p) {
    return std::to_string(p.index);
});

}  // namespace
