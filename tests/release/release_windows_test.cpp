// vantor2-release's Windows releases, from the Windows kits of this source tree
// (build-windows/<arch>/, made by scripts/phases/test-windows.sh): every archive and its parts for
// its architecture, and the win64 and win32 releases, unpacked and started from another folder,
// played under Wine (the 32-bit one in its WoW64 mode) to their end with the same plug-in calls as
// the Linux release of the same demo.
//
// Up to the first frame the calls must be equal byte for byte and in order; in the frames the
// times differ with each run's clock, so there the times are masked and the distinct calls
// compared.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <map>
#include <regex>
#include <set>

#include "tests/release/archive_entries.h"
#include "tests/support/fixtures/plugin_calls.h"
#include "tests/support/fixtures/temp_dir.h"
#include "tests/support/processes/player_process.h"

namespace fs = std::filesystem;

namespace {

const std::string kName = "Tally-the-Release-Test";

// The machine field of a PE file's header: 0x8664 for x86-64, 0x14c for x86; 0 for anything else.
unsigned peMachine(const std::string& bytes) {
    if (bytes.size() < 0x40 || bytes.compare(0, 2, "MZ") != 0) return 0;
    const size_t pe = static_cast<unsigned char>(bytes[0x3C]) | static_cast<unsigned char>(bytes[0x3D]) << 8;
    if (bytes.size() < pe + 6 || bytes.compare(pe, 4, std::string("PE\0\0", 4)) != 0) return 0;
    return static_cast<unsigned char>(bytes[pe + 4]) | static_cast<unsigned char>(bytes[pe + 5]) << 8;
}

bool allLinesCrlf(const std::string& text) {
    for (size_t i = 0; i < text.size(); ++i)
        if (text[i] == '\n' && (i == 0 || text[i - 1] != '\r')) return false;
    return !text.empty();
}

void makeAllThree() {
    PlayerProcess tool(RELEASE_TOOL, {"-o", "out", FIXTURE_DIR});
    ASSERT_EQ(tool.waitExit(600), 0) << tool.standardError();
}

TEST(WindowsReleases, EachArchiveHoldsThePartsOfItsArchitecture) {
    TempWorkDir dir;
    makeAllThree();
    ASSERT_TRUE(fs::exists("out/" + kName + "-linux-x86_64.tar.gz"));
    for (const auto& [target, machine] : {std::pair<std::string, unsigned>{"win64", 0x8664}, {"win32", 0x14c}}) {
        const std::string top = kName + "-" + target + "/";
        const auto entries = readArchive("out/" + kName + "-" + target + ".zip");
        for (const char* binary : {"vantor2-player.exe", "libmpg123.dll", "plugins/Tally.dll", "plugins/gradient.dll"}) {
            ASSERT_EQ(entries.count(top + binary), 1u) << target << ": " << binary;
            EXPECT_EQ(peMachine(entries.at(top + binary).bytes), machine) << target << ": " << binary;
        }
        for (const char* text : {"LICENSE.txt", "THIRD-PARTY-LICENSES.txt", "README.txt"})
            EXPECT_TRUE(allLinesCrlf(entries.at(top + text).bytes)) << target << ": " << text;
        EXPECT_NE(entries.at(top + "README.txt").bytes.find("Double-click vantor2-player.exe"), std::string::npos);
        EXPECT_NE(entries.at(top + "THIRD-PARTY-LICENSES.txt").bytes.find("| mpg123 |"), std::string::npos);
        EXPECT_EQ(entries.at(top + "player.ini").bytes.find('\r'), std::string::npos);
        EXPECT_EQ(entries.count(top + "data/demo.file"), 1u);
        EXPECT_EQ(entries.count(top + "plugins/Tally.so"), 0u);
    }
}

// The demo has plug-ins of its own, so a Windows release needs MinGW-w64's compiler: without it
// on PATH the tool names the Debian package, before it builds anything.
TEST(WindowsReleases, AMissingCrossCompilerNamesItsDebianPackage) {
    TempWorkDir dir;
    fs::create_directories("empty-path");
    for (const auto& [target, package] : {std::pair<std::string, std::string>{"--win64", "g++-mingw-w64-x86-64-posix"},
                                          {"--win32", "g++-mingw-w64-i686-posix"}}) {
        PlayerProcess tool(RELEASE_TOOL, {target, "-o", "out", FIXTURE_DIR}, {{"PATH", dir.path() + "/empty-path"}});
        EXPECT_EQ(tool.waitExit(60), 1) << target;
        EXPECT_NE(tool.standardError().find("install the Debian package " + package), std::string::npos)
            << target << ": " << tool.standardError();
        EXPECT_FALSE(fs::exists("out/.build/plugins")) << target;
    }
}

struct Trace {
    std::vector<PluginCall> untilFirstFrame;
    std::set<std::string> frameCalls;  // "module TAB export TAB text", times masked
};

Trace traceOf(const std::vector<PluginCall>& calls) {
    Trace trace;
    size_t i = 0;
    for (; i < calls.size() && calls[i].entry != "setTimeDLL"; ++i) trace.untilFirstFrame.push_back(calls[i]);
    for (; i < calls.size(); ++i) {
        PluginCall call = calls[i];
        if (call.entry == "setTimeDLL") call.text = "<time>";
        if (call.entry == "getBlockInfo") call.text = std::regex_replace(call.text, std::regex(",[-0-9]+$"), ",<time>");
        trace.frameCalls.insert(call.module + '\t' + call.entry + '\t' + call.text);
    }
    return trace;
}

// The release of `target`, unpacked and started from the folder above it under Wine, plays to its
// end with the Linux release's calls. A 32-bit player runs detached in Wine's WoW64 mode, so it
// is followed by its program's name.
void playsAsTheLinuxReleaseDoes(const std::string& target, const std::string& detached) {
    TempWorkDir dir;
    makeAllThree();
    unpackArchive("out/" + kName + "-" + target + ".zip", "windows");
    unpackArchive("out/" + kName + "-linux-x86_64.tar.gz", "linux");
    const fs::path windowsDir = dir.path() + "/windows/" + kName + "-" + target;
    const fs::path linuxDir = dir.path() + "/linux/" + kName + "-linux-x86_64";
    // Each started from the folder above it; each plays in its own folder, where its calls land.
    PlayerProcess linuxPlayer((linuxDir / "vantor2-player").string(), {"-w"});
    EXPECT_EQ(linuxPlayer.waitExit(180), 0) << linuxPlayer.standardError();
    // Without Wine's own copies of the runtime DLLs, which a clean Windows lacks.
    PlayerProcess windowsPlayer(WINE_RUN_PATH, {(windowsDir / "vantor2-player.exe").string(), "-w"},
                                {{"VANTOR_WINE_NO_RUNTIMES", "1"}}, detached);
    EXPECT_EQ(windowsPlayer.waitExit(180), 0) << windowsPlayer.standardError();
    fs::current_path(linuxDir);
    const Trace linuxTrace = traceOf(readPluginCalls());
    fs::current_path(windowsDir);
    const Trace windowsTrace = traceOf(readPluginCalls());

    ASSERT_FALSE(linuxTrace.untilFirstFrame.empty());
    EXPECT_EQ(windowsTrace.untilFirstFrame, linuxTrace.untilFirstFrame);
    EXPECT_EQ(windowsTrace.frameCalls, linuxTrace.frameCalls);
    EXPECT_EQ(linuxTrace.frameCalls.count("tally\tExecuteDLL\tbye,1,0"), 1u);
}

TEST(WindowsReleases, TheUnpackedWin64ReleasePlaysUnderWineFromAnotherFolderWithTheLinuxReleasesCalls) {
    playsAsTheLinuxReleaseDoes("win64", "");
}

TEST(WindowsReleases, TheUnpackedWin32ReleasePlaysUnderWoW64FromAnotherFolderWithTheLinuxReleasesCalls) {
    const char* wow64 = std::getenv("VANTOR_WOW64");
    if (!wow64 || std::string(wow64) != "1") GTEST_SKIP() << "this machine runs no 32-bit Windows code (VANTOR_WOW64 is not 1)";
    playsAsTheLinuxReleaseDoes("win32", "vantor2-player.exe");
}

}  // namespace
