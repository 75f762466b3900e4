// The Windows player (vantor2-player.exe of a MinGW build, run under Wine) against this build's
// player: the same demo, with the recording plug-in built as a DLL for one and as a shared
// library for the other, gives the same calls. Both run at once, each in a folder of its own.
//
// Up to the first frame (the first setTimeDLL) the calls must be equal byte for byte and in
// order. In the frames the times differ with each run's clock, and so do the number of frames and
// which frame first sees two things that start at the same moment; so there the times are
// masked and the distinct calls compared, which still catches a scene, a line or a text that one
// player sends and the other does not.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <iterator>
#include <regex>
#include <set>
#include <string>
#include <vector>

#include "tests/e2e/windows_build.h"
#include "tests/support/fixtures/demo_text.h"
#include "tests/support/processes/player_process.h"
#include "tests/support/fixtures/plugin_calls.h"
#include "tests/support/fixtures/temp_dir.h"

namespace fs = std::filesystem;

namespace {

struct Trace {
    std::vector<PluginCall> untilFirstFrame;
    std::set<std::string> frameCalls;  // "module TAB export TAB text", times masked
};

// The module as the demo names it: the recorder writes its own file name, "rec.so" here and
// "rec.dll" under Wine.
std::string demoName(const std::string& file) {
    const size_t dot = file.rfind('.');
    return dot == std::string::npos ? file : file.substr(0, dot);
}

Trace traceOf(const std::vector<PluginCall>& calls) {
    Trace trace;
    size_t i = 0;
    for (; i < calls.size() && calls[i].entry != "setTimeDLL"; ++i)
        trace.untilFirstFrame.push_back({demoName(calls[i].module), calls[i].entry, calls[i].text});
    for (; i < calls.size(); ++i) {
        PluginCall call{demoName(calls[i].module), calls[i].entry, calls[i].text};
        if (call.entry == "setTimeDLL") call.text = "<time>";
        if (call.entry == "getBlockInfo") call.text = std::regex_replace(call.text, std::regex(",[-0-9]+$"), ",<time>");
        trace.frameCalls.insert(call.module + '\t' + call.entry + '\t' + call.text);
    }
    return trace;
}

// Copies the demo folder `from` into `to`, with every plug-in it holds replaced by `recorder`.
void stageWithRecorders(const fs::path& from, const fs::path& to, const std::string& recorder, const std::string& suffix) {
    fs::create_directories(to);
    fs::copy(from / "data", to / "data", fs::copy_options::recursive);
    for (const auto& entry : fs::directory_iterator(from / "plugins")) {
        fs::create_directories(to / "plugins");
        fs::copy_file(recorder, to / "plugins" / (entry.path().stem().string() + suffix));
    }
}

// Puts the Windows player where it is to run, with the DLLs it needs, as the release has them.
void installWindowsPlayer(const fs::path& folder) {
    const fs::path build = fs::path(WINDOWS_PLAYER_PATH).parent_path();
    fs::copy_file(WINDOWS_PLAYER_PATH, folder / "vantor2-player.exe", fs::copy_options::overwrite_existing);
    for (const auto& entry : fs::directory_iterator(build))
        if (entry.path().extension() == ".dll")
            fs::copy_file(entry.path(), folder / entry.path().filename(), fs::copy_options::overwrite_existing);
}

// Runs both players in their folders until each ends by itself, and returns their traces.
std::pair<Trace, Trace> runBoth(const fs::path& linuxDir, const fs::path& windowsDir) {
    const fs::path here = fs::current_path();
    fs::current_path(linuxDir);
    PlayerProcess linuxPlayer(PLAYER_PATH, {"-w"});
    fs::current_path(windowsDir);
    installWindowsPlayer(windowsDir);
    PlayerProcess windowsPlayer(WINE_RUN_PATH, {"vantor2-player.exe", "-w"}, {}, detachedName("vantor2-player.exe"));
    const int linuxCode = linuxPlayer.waitExit(180), windowsCode = windowsPlayer.waitExit(180);
    // Each player's calls and output lie in the folder it ran in.
    fs::current_path(linuxDir);
    EXPECT_EQ(linuxCode, 0) << linuxPlayer.standardError();
    Trace linuxTrace = traceOf(readPluginCalls());
    fs::current_path(windowsDir);
    EXPECT_EQ(windowsCode, 0) << windowsPlayer.standardError();
    Trace windowsTrace = traceOf(readPluginCalls());
    fs::current_path(here);
    return {linuxTrace, windowsTrace};
}

void expectSameTraces(const Trace& linuxTrace, const Trace& windowsTrace) {
    EXPECT_FALSE(linuxTrace.untilFirstFrame.empty());
    EXPECT_FALSE(linuxTrace.frameCalls.empty());
    EXPECT_EQ(windowsTrace.untilFirstFrame, linuxTrace.untilFirstFrame);
    std::vector<std::string> onlyLinux, onlyWindows;
    std::set_difference(linuxTrace.frameCalls.begin(), linuxTrace.frameCalls.end(), windowsTrace.frameCalls.begin(),
                        windowsTrace.frameCalls.end(), std::back_inserter(onlyLinux));
    std::set_difference(windowsTrace.frameCalls.begin(), windowsTrace.frameCalls.end(), linuxTrace.frameCalls.begin(),
                        linuxTrace.frameCalls.end(), std::back_inserter(onlyWindows));
    EXPECT_EQ(onlyLinux, std::vector<std::string>{}) << "sent in the frames by the Linux player alone";
    EXPECT_EQ(onlyWindows, std::vector<std::string>{}) << "sent in the frames by the Windows player alone";
}

// A demo in the reading conventions a demo written on Windows uses: CR LF line ends, counts in
// hexadecimal, variables naming each other, and the byte 0x1A ending the file before a tail that
// must not be read. Blocks last at least half a second, so every player sees every scene.
const std::string kConventionsDemo =
    "Conventions\r\n"
    "\r\n"
    "\r\n"
    "Loading\r\n"
    "\r\n"
    "$3\r\n"  // scenes
    "Sky\r\n"
    "0x1\r\n"
    "0\r\n"
    "x64\r\n"  // 0 to 1 s
    "1\r\n"
    "Back\r\n"
    "2\r\n"  // variables
    "0\r\n0\r\n1\r\ncolour\r\n\r\n0.1,0.2,0.3\r\n\r\n1,1,1\r\n\r\n\r\n\r\n\r\n"
    "0\r\n0\r\n0\r\nwho\r\n\r\nworld colour[1]\r\n\r\n\r\n\r\n\r\n\r\n\r\n"
    "1\r\n"
    "rec.dll sky colour[0],who[0]\r\n"
    "rec.dll sky again\r\n"
    "1\r\nrec.dll\r\n\r\n"
    "0\r\n\r\n"
    "Words\r\n"
    "2\r\n"
    "$32\r\n"
    "$96\r\n"  // 0.5 to 1.5 s
    "100\r\n"
    "200\r\n"  // 1 to 2 s, overlapping
    "1\r\n"
    "Front\r\n"
    "0\r\n"
    "0\r\n"
    "rec.dll words\r\n"
    "\r\n"
    "1\r\nrec.dll\r\n\r\n"
    "0\r\n\r\n"
    "End\r\n"
    "1\r\n"
    "200\r\n"
    "0xFA\r\n"  // 2 to 2.5 s
    "1\r\n"
    "Close\r\n"
    "0\r\n"
    "1\r\n"
    "rec.dll bye\r\n"
    "exit now\r\n"
    "\r\n"
    "1\r\nrec.dll\r\n\r\n"
    "0\r\n"
    "\x1A"
    "this tail is never read\r\n";

TEST(WINDOWS_SUITE(WindowsPlayer), ADemoInWindowsReadingConventionsGivesTheLinuxPlayersCalls) {
    TempWorkDir dir;
    writeFile("linux/data/demo.file", kConventionsDemo);
    writeFile("windows/data/demo.file", kConventionsDemo);
    installTestPlugin("recorder.so", "linux/rec.so");  // the demo's "rec.dll", as Linux finds it
    fs::copy_file(WINDOWS_RECORDER_PATH, "windows/rec.dll");
    const auto [linuxTrace, windowsTrace] = runBoth(dir.path() + "/linux", dir.path() + "/windows");
    expectSameTraces(linuxTrace, windowsTrace);
    // Every scene was played: the demo was read past its CR LF lines and hexadecimal counts.
    for (const char* start : {"sky ", "words", "bye"})
        EXPECT_TRUE(std::any_of(linuxTrace.frameCalls.begin(), linuxTrace.frameCalls.end(),
                                [&](const std::string& c) { return c.find(std::string("\tExecuteDLL\t") + start) != std::string::npos; }))
            << start;
}

TEST(WINDOWS_SUITE(WindowsPlayer), TheExampleDemoWithRecordersGivesTheLinuxPlayersCalls) {
    TempWorkDir dir;
    stageWithRecorders(LINUX_EXAMPLE_DIR, "linux", builtTestPlugin("recorder.so"), ".so");
    stageWithRecorders(WINDOWS_EXAMPLE_DIR, "windows", WINDOWS_RECORDER_PATH, ".dll");
    const auto [linuxTrace, windowsTrace] = runBoth(dir.path() + "/linux", dir.path() + "/windows");
    expectSameTraces(linuxTrace, windowsTrace);
}

// A plug-in DLL that faults: the report names the plug-in, the call and the module, as on Linux,
// and the process ends with the fault's code (Wine hands on its low byte, 5, as the exit status).
TEST(WINDOWS_SUITE(WindowsPlayer), APluginThatCrashesIsReportedByNameCallAndModule) {
    TempWorkDir dir;
    DemoText().scene("Run", 0, 100000, {"crasher null 2"}, {"crasher"}).write();
    fs::copy_file(fs::path(WINDOWS_RECORDER_PATH).parent_path() / "crasher.dll", "crasher.dll");
    installWindowsPlayer(".");
    PlayerProcess player(WINE_RUN_PATH, {"vantor2-player.exe", "-w"}, {}, detachedName("vantor2-player.exe"));
    EXPECT_EQ(player.waitExit(120), 0xC0000005 & 0xFF);
    // Standard error is in text mode on Windows: its line ends are CR LF.
    const std::string said = std::regex_replace(player.standardError(), std::regex("\r\n"), "\n");
    size_t from = 0;
    for (const char* part : {"vantor2-player: plug-in 'crasher' crashed in ExecuteDLL\n",
                             "vantor2-player:   scene 0, layer 0, demo time ", " ms, script line at data/demo.file:",
                             "vantor2-player:   text 'null 2,0,0'\n",
                             "vantor2-player:   EXCEPTION_ACCESS_VIOLATION (invalid memory access) at address 0x0\n",
                             "vantor2-player:   in ", "crasher.dll (+0x", "), instruction at 0x"}) {
        const size_t found = said.find(part, from);
        EXPECT_NE(found, std::string::npos) << "no '" << part << "' in its place in:\n" << said;
        if (found != std::string::npos) from = found + std::strlen(part);
    }
}

// vantor2-inspect.exe under Wine says of a demo what the Linux inspector says, but for the files
// the plug-ins load from (".dll" there, ".so" here): of the example, of the example with a
// shader that does not compile, whose errors both compile on a hidden context of their own, and
// of the example whose files are stored in another case than its lines name them, which the
// Windows system finds by itself and both inspectors warn about.
TEST(WINDOWS_SUITE(WindowsPlayer), TheInspectorReportsAsOnLinuxShadersCompiledToo) {
    struct Case {
        const char* what;
        const char* ringsShader;  // "" keeps the example's
        bool renamedByCase;       // the music, a shader and a plug-in stored as "Music.ogg" and so on
        const char* linuxSays;    // a line the Linux report has
    };
    const Case cases[] = {
        {"the example", "", false,
         "plugins/shader.so, found, loads; exports: AssignController, setTimeDLL, getBlockInfo, ExecuteDLL"},
        {"a shader that does not compile",
         "void mainImage(out vec4 fragColor, in vec2 fragCoord) {\n"
         "    fragColor = vec4(undeclaredColour, 1.0);\n"
         "}\n",
         false, "data/rings.frag: does not compile: data/rings.frag:2:19: error: `undeclaredColour' undeclared"},
        {"files stored in another case", "", true,
         "warning: data/demo.file:180: plugins/box.so: found as plugins/Box.so; works only where names ignore case"},
    };
    for (const Case& c : cases) {
        TempWorkDir dir;
        fs::copy(LINUX_EXAMPLE_DIR, "linux", fs::copy_options::recursive);
        fs::copy(WINDOWS_EXAMPLE_DIR, "windows", fs::copy_options::recursive);
        // The copies' times are those of the copying, in whatever order it went: a source copied
        // after the demo file would be newer than it, and the Linux inspector, which sees
        // nanoseconds where MinGW's sees whole seconds, would warn of a stale demo file alone.
        for (const char* folder : {"linux", "windows"}) fs::remove(fs::path(folder) / "demo.toml");
        if (*c.ringsShader)
            for (const char* folder : {"linux", "windows"}) writeFile((fs::path(folder) / "data/rings.frag").string(), c.ringsShader);
        if (c.renamedByCase) {
            for (const char* folder : {"linux", "windows"}) {
                const fs::path top(folder);
                fs::rename(top / "data/music.ogg", top / "data/Music.ogg");
                fs::rename(top / "data/rings.frag", top / "data/Rings.frag");
            }
            fs::rename("linux/plugins/box.so", "linux/plugins/Box.so");
            fs::rename("windows/plugins/box.dll", "windows/plugins/Box.dll");
        }
        const fs::path build = fs::path(WINDOWS_PLAYER_PATH).parent_path();
        installWindowsPlayer("windows");
        fs::copy_file(build / "vantor2-inspect.exe", "windows/vantor2-inspect.exe");
        fs::current_path("linux");
        PlayerProcess linuxInspect(LINUX_INSPECT_PATH, {});
        fs::current_path(dir.path() + "/windows");
        PlayerProcess windowsInspect(WINE_RUN_PATH, {"vantor2-inspect.exe"}, {}, detachedName("vantor2-inspect.exe"));
        const int linuxExit = linuxInspect.waitExit(120);
        EXPECT_EQ(windowsInspect.waitExit(120), linuxExit) << c.what;
        // Each program's output lies in the folder it ran in.
        const std::string windowsReport = std::regex_replace(
            std::regex_replace(windowsInspect.standardOutput(), std::regex("\r\n"), "\n"), std::regex("\\.dll\\b"), ".so");
        fs::current_path(dir.path() + "/linux");
        const std::string linuxReport = linuxInspect.standardOutput();
        fs::current_path(dir.path());
        EXPECT_NE(linuxReport.find(c.linuxSays), std::string::npos) << c.what << ":\n" << linuxReport;
        EXPECT_EQ(windowsReport, linuxReport) << c.what;
    }
}

// The example as it is released: its own DLL plug-ins, its music (SDL's dummy driver), to its
// end. The screen grabbed at 31 s shows the scene of the README's picture, wherever Wine placed
// the window: lit boxes over a star field and a caption, so hundreds of colours, many pixels lit.
TEST(WINDOWS_SUITE(WindowsPlayer), TheExampleDemoPlaysToItsEndAndItsWindowShowsThePicture) {
    TempWorkDir dir;
    fs::copy(WINDOWS_EXAMPLE_DIR, "demo", fs::copy_options::recursive);
    installWindowsPlayer("demo");
    fs::current_path("demo");
    PlayerProcess player(WINE_RUN_PATH, {"vantor2-player.exe", "-w"}, {}, detachedName("vantor2-player.exe"));
    ASSERT_TRUE(player.waitForWindow(120)) << player.standardError();
    ASSERT_TRUE(player.waitForDemoTime(31000, 120)) << player.title();
    const Image screen = player.captureScreen(1024, 768);  // the virtual screen
    // What each plug-in draws there, by its colours: the red and the blue boxes (box.dll), the
    // white cube and caption (box.dll, text.dll), the gold scroller (text.dll), and a star field
    // over a gradient (stars.dll, gradient.dll) that makes hundreds of colours.
    struct Kind {
        const char* what;
        bool (*is)(const Rgb&);
        size_t count = 0;
    };
    Kind kinds[] = {
        {"red boxes", [](const Rgb& p) { return p.r > 150 && p.g < 110 && p.b < 110; }},
        // The blue boxes all turn alike, and at some angles no face of theirs is lit into a
        // narrow band of blue; the face lit most (at least 1/sqrt(3) of the light) always has a
        // strong blue well above its green, which the sky's dusk never reaches.
        {"blue boxes", [](const Rgb& p) { return p.b > 150 && p.r < 120 && p.b > p.g + 60; }},
        {"white cube and caption", [](const Rgb& p) { return p.r > 230 && p.g > 230 && p.b > 230; }},
        {"gold scroller", [](const Rgb& p) { return p.r > 200 && p.g > 160 && p.b < 140; }},
    };
    std::set<uint32_t> colours;
    for (const Rgb& p : screen.pixels) {
        colours.insert(static_cast<uint32_t>(p.r) << 16 | static_cast<uint32_t>(p.g) << 8 | p.b);
        for (Kind& kind : kinds) kind.count += kind.is(p);
    }
    for (const Kind& kind : kinds) EXPECT_GT(kind.count, 1000u) << kind.what;
    EXPECT_GT(colours.size(), 100u) << "a star field over a gradient";
    EXPECT_EQ(player.waitExit(120), 0) << player.standardError();
    fs::current_path(dir.path());
}

}  // namespace
