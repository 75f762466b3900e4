// The probe plug-in writes every call it receives to standard error, one line each, under its own
// file name, with the text quoted and escaped so that each call stays one line.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "plugins/plugin.h"
#include "tests/support/processes/stderr_capture.h"
#include "tests/support/fixtures/temp_dir.h"

namespace {

namespace fs = std::filesystem;

void installProbe(const fs::path& as) {
    fs::create_directories(as.parent_path());
    fs::copy_file(PROBE_PLUGIN, as);
}

struct Call {
    const char* what;
    std::string text;
    std::string printed;  // after "probe cube.so: "
};

TEST(ProbePlugin, PrintsEveryCallAsOneQuotedLine) {
    TempWorkDir dir;
    installProbe("plugins/cube.so");
    installProbe("plugins/text.so");
    StderrCapture capture;

    TPlugin cube, text;
    ASSERT_TRUE(cube.LoadModule("plugins/cube.so"));
    ASSERT_TRUE(text.LoadModule("plugins\\text.dll"));  // found as plugins/text.so, named by its file
    EXPECT_EQ(capture.take(),
              "probe cube.so: InitDLL \"\"\n"
              "probe cube.so: AssignController \"data/controllers.txt\"\n"
              "probe text.so: InitDLL \"\"\n"
              "probe text.so: AssignController \"data/controllers.txt\"\n");

    const std::string longText(10000, 'x');
    const std::vector<Call> calls = {
        {"setTimeDLL", "1234", "setTimeDLL \"1234\""},
        {"getBlockInfo", "0,5000,1234", "getBlockInfo \"0,5000,1234\""},
        {"ExecuteDLL", "1.5,2,0,1", "ExecuteDLL \"1.5,2,0,1\""},
        {"ExecuteDLL", "", "ExecuteDLL \"\""},
        // Blanks at either end show inside the quotes.
        {"ExecuteDLL", " a  b ", "ExecuteDLL \" a  b \""},
        {"ExecuteDLL", "say \"hi\" \\o/", "ExecuteDLL \"say \\\"hi\\\" \\\\o/\""},
        {"ExecuteDLL", "tab\there\x1b[0m\x7f", "ExecuteDLL \"tab\\x09here\\x1B[0m\\x7F\""},
        {"ExecuteDLL", "caf\xc3\xa9 \xe9", "ExecuteDLL \"caf\xc3\xa9 \xe9\""},
        // Longer than the probe's line buffer: still one whole line.
        {"ExecuteDLL", longText + "\\", "ExecuteDLL \"" + longText + "\\\\\""},
        {"FreeDLL", "bye", "FreeDLL \"bye\""},
    };
    for (const Call& call : calls) {
        const std::string what = call.what;
        if (what == "setTimeDLL") cube.SendTime(call.text);
        if (what == "getBlockInfo") cube.SendBlockInfo(call.text);
        if (what == "ExecuteDLL") cube.Execute(call.text);
        if (what == "FreeDLL") {  // the player never calls it; the probe still reports it
            std::string copy = call.text;
            cube.FreeEntry(copy.data());
        }
        EXPECT_EQ(capture.take(), "probe cube.so: " + call.printed + "\n") << call.text.substr(0, 40);
    }
}

}  // namespace
