// The Windows player (vantor2-player.exe of a MinGW build, under Wine) started as a user starts
// it: a GUI program, whose messages still reach the console of a command line that started it
// and which a Ctrl+C there ends, even while its Error box is shown; windowed, its outer frame at
// the screen's top-left; started from another folder, it plays the demo beside it and writes
// nothing there, or says where it looked for one.
//
// console-launcher.exe (tests/support/processes/console_launcher_win32.c) starts it as a console's
// command line starts a GUI program (null standard handles) and prints what reached its console.
#include <X11/Xlib.h>
#include <gtest/gtest.h>

#include <csignal>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <memory>
#include <regex>
#include <string>

#include "tests/e2e/windows_build.h"
#include "tests/support/fixtures/demo_text.h"
#include "tests/support/fixtures/folder_snapshot.h"
#include "tests/support/fixtures/plugin_calls.h"
#include "tests/support/fixtures/temp_dir.h"
#include "tests/support/processes/player_process.h"

namespace fs = std::filesystem;

namespace {

const fs::path kBuild = fs::path(WINDOWS_PLAYER_PATH).parent_path();
const fs::path kTestPrograms = fs::path(WINDOWS_RECORDER_PATH).parent_path();

// The player and the DLLs it needs, put into `folder` as a release has them.
void installPlayer(const fs::path& folder) {
    fs::create_directories(folder);
    fs::copy_file(WINDOWS_PLAYER_PATH, folder / "vantor2-player.exe", fs::copy_options::overwrite_existing);
    for (const auto& entry : fs::directory_iterator(kBuild))
        if (entry.path().extension() == ".dll")
            fs::copy_file(entry.path(), folder / entry.path().filename(), fs::copy_options::overwrite_existing);
}

// A folder as Wine names it to the program: on drive Z:, with backslashes.
std::string windowsName(const fs::path& folder) {
    return "Z:" + std::regex_replace(fs::canonical(folder).string(), std::regex("/"), "\\");
}

// Console text and standard error are in text mode on Windows: CR LF line ends.
std::string unixLines(const std::string& text) { return std::regex_replace(text, std::regex("\r\n"), "\n"); }

// `plugin` is sent `text` every frame; scene 1 ends the demo at 0.3 s with its exit line, and
// with `forEver` nothing ends it.
std::string demoOf(const std::string& plugin, bool forEver = false, const std::string& text = "frame") {
    DemoText demo;
    demo.scene("Run", 0, 1000000, {plugin + " " + text}, {plugin});
    if (!forEver) demo.scene("End", 30, 100000, {"exit now"}, {});
    return demo.text();
}

uint16_t peSubsystem(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    auto read = [&](std::streamoff at, void* into, std::streamsize size) {
        in.seekg(at);
        in.read(static_cast<char*>(into), size);
        return static_cast<bool>(in);
    };
    char mz[2] = {}, pe[4] = {};
    uint32_t header = 0;
    uint16_t subsystem = 0;
    // The PE header's offset at 0x3C; the optional header 24 bytes past it, its subsystem at 68
    // (the same place in 32- and 64-bit files).
    if (!read(0, mz, 2) || mz[0] != 'M' || mz[1] != 'Z' || !read(0x3C, &header, 4) || !read(header, pe, 4) ||
        std::string(pe, 4) != std::string("PE\0\0", 4) || !read(header + 24 + 68, &subsystem, 2))
        return 0;
    return subsystem;
}

// Double-clicked, a console program gets a console window of its own beside the demo.
TEST(WINDOWS_SUITE(WindowsStart), ThePlayerIsAGuiProgram) {
    EXPECT_EQ(peSubsystem(WINDOWS_PLAYER_PATH), 2) << "2: GUI, 3: console";
}

// What the player says reaches standard error when it leads to a pipe or a file (started from
// a shell, as the tests start it), and the console when it was started from one without them.
TEST(WINDOWS_SUITE(WindowsStart), ItsMessagesReachTheStandardErrorOrTheConsoleItWasStartedFrom) {
    TempWorkDir dir;
    installPlayer(".");
    writeFile("data/demo.file", demoOf("nothere"));
    const std::string said =
        "vantor2-player: data/demo.file:18: plug-in 'nothere' does not load: ./nothere: No such file or directory; "
        "./nothere.dll: No such file or directory\n";
    {
        PlayerProcess player(WINE_RUN_PATH, {"vantor2-player.exe", "-w"}, {}, detachedName("vantor2-player.exe"));
        EXPECT_EQ(player.waitExit(120), 0) << player.standardError();
        EXPECT_NE(unixLines(player.standardError()).find(said), std::string::npos) << player.standardError();
    }
    {
        fs::copy_file(kTestPrograms / "console-launcher.exe", "console-launcher.exe");
        PlayerProcess launcher(WINE_RUN_PATH, {"console-launcher.exe", "vantor2-player.exe", "-w"}, {},
                               detachedName("console-launcher.exe"));
        EXPECT_EQ(launcher.waitExit(120), 0) << launcher.standardOutput();
        EXPECT_NE(unixLines(launcher.standardOutput()).find(said), std::string::npos)
            << "the console shows:\n" << launcher.standardOutput();
    }
}

// A Ctrl+C in the console (Wine makes one of the launcher's SIGINT, and the launcher hands it on
// to its console) ends a demo that plays, as a close request (exit code 0), and ends the player
// waiting in its Error box with exit code 1, the box gone with it.
TEST(WINDOWS_SUITE(WindowsStart), CtrlCInTheConsoleEndsThePlayerAlsoInItsErrorBox) {
    TempWorkDir dir;
    installPlayer("release");
    fs::copy_file(kTestPrograms / "console-launcher.exe", "release/console-launcher.exe");
    fs::create_directories("elsewhere");
    const std::string missing = "data/demo.file: No such file or directory (looked in " + windowsName("elsewhere") +
                                " and " + windowsName("release") + ")\n";
    fs::current_path("elsewhere");
    {
        PlayerProcess launcher(WINE_RUN_PATH, {"../release/console-launcher.exe", "../release/vantor2-player.exe", "-w"}, {},
                               detachedName("console-launcher.exe"));
        ASSERT_TRUE(waitUntil([] { return PlayerProcess::errorBox() != 0; }, 120)) << launcher.standardOutput();
        launcher.signal(SIGINT);
        EXPECT_EQ(launcher.waitExit(120), 1) << launcher.standardOutput();
        EXPECT_TRUE(waitUntil([] { return PlayerProcess::errorBox() == 0; }, 120)) << "the box outlived the player";
        EXPECT_NE(unixLines(launcher.standardOutput()).find(missing), std::string::npos)
            << "the console shows:\n" << launcher.standardOutput();
        PlayerProcess::killClientOf(PlayerProcess::errorBox());
    }
    {
        writeFile("data/demo.file", demoOf("rec", true));
        fs::copy_file(WINDOWS_RECORDER_PATH, "rec.dll");
        PlayerProcess launcher(WINE_RUN_PATH, {"../release/console-launcher.exe", "../release/vantor2-player.exe", "-w"}, {},
                               detachedName("console-launcher.exe"));
        ASSERT_TRUE(waitUntil([] { return callsOf("rec.dll", "ExecuteDLL", "frame,0,0") >= 3; }, 120))
            << launcher.standardOutput();
        launcher.signal(SIGINT);
        EXPECT_EQ(launcher.waitExit(120), 0) << launcher.standardOutput();
    }
    fs::current_path(dir.path());
}

// Windowed, the outer frame (Wine draws it: the prefix has no window manager) starts at the
// screen's top-left, so the caption with the frame-rate title is on screen; the frame makes the
// window larger than the 800x600 client area.
TEST(WINDOWS_SUITE(WindowsStart), TheWindowsOuterFrameIsAtTheScreensTopLeft) {
    TempWorkDir dir;
    installPlayer(".");
    writeFile("data/demo.file", demoOf("rec", true));
    fs::copy_file(WINDOWS_RECORDER_PATH, "rec.dll");
    PlayerProcess player(WINE_RUN_PATH, {"vantor2-player.exe", "-w"}, {}, detachedName("vantor2-player.exe"));
    ASSERT_TRUE(player.waitForWindow(120)) << player.standardError();
    std::unique_ptr<Display, int (*)(Display*)> display(XOpenDisplay(nullptr), XCloseDisplay);
    ASSERT_TRUE(display);
    XWindowAttributes attributes{};
    int x = -1, y = -1;
    Window child = 0;
    ASSERT_TRUE(XGetWindowAttributes(display.get(), player.window(), &attributes));
    ASSERT_TRUE(XTranslateCoordinates(display.get(), player.window(), DefaultRootWindow(display.get()), 0, 0, &x, &y, &child));
    EXPECT_EQ(x, 0);
    EXPECT_EQ(y, 0);
    EXPECT_GT(attributes.width, 800);
    EXPECT_GT(attributes.height, 600);
    player.signal(SIGKILL);
    player.waitExit(120);
}

// Started from an empty folder, the player plays the demo beside it in that folder (its plug-in,
// named by a relative path, is found there) and leaves the folder exactly as it was, read-only,
// also when a plug-in crashes (Wine hands on the fault's low byte, 5, as the exit status).
TEST(WINDOWS_SUITE(WindowsStart), StartedFromAnotherFolderItPlaysTheDemoBesideItAndWritesNothingThere) {
    const struct {
        const char* what;
        const char* plugin;  // the test plug-in, as the demo names it
        const char* text;
        int exitCode;
        const char* says;
    } rows[] = {
        {"plays to its exit line", "recorder", "frame", 0, ""},
        {"a plug-in crashes", "crasher", "null 2", 0xC0000005 & 0xFF, "plug-in 'crasher' crashed in ExecuteDLL"},
    };
    for (const auto& row : rows) {
        TempWorkDir dir;
        installPlayer("release");
        writeFile("release/data/demo.file", demoOf(row.plugin, false, row.text));
        fs::copy_file(kTestPrograms / (std::string(row.plugin) + ".dll"), fs::path("release") / (std::string(row.plugin) + ".dll"));
        fs::create_directories("elsewhere");
        SetFolderReadOnly("release", true);
        const FolderSnapshot before = SnapshotOf("release");
        fs::current_path("elsewhere");
        PlayerProcess player(WINE_RUN_PATH, {"../release/vantor2-player.exe", "-w"},
                             {{"VANTOR_CALLS_FILE", windowsName(dir.path()) + "\\plugin_calls.txt"}},
                             detachedName("vantor2-player.exe"));
        const int exitCode = player.waitExit(120);
        const std::string said = unixLines(player.standardError());
        fs::current_path(dir.path());
        SetFolderReadOnly("release", false);
        EXPECT_EQ(exitCode, row.exitCode) << row.what << ":\n" << said;
        EXPECT_NE(said.find(row.says), std::string::npos) << row.what << ":\n" << said;
        EXPECT_EQ(SnapshotOf("release"), before) << row.what;
        if (row.exitCode == 0) {
            EXPECT_GE(callsOf("recorder.dll", "ExecuteDLL", "frame,0,0"), 2) << row.what;
        }
    }
}

}  // namespace
