// The player started from a folder that is not its demo's (a shortcut, a command line): it plays
// the demo beside its executable from that folder, writes nothing into it, and when there is no
// demo anywhere says which folders it looked in. No display: SDL's offscreen driver, and the
// error box fails at once, so standard error carries the message.
#include <gtest/gtest.h>

#include <csignal>
#include <filesystem>
#include <string>

#include "tests/support/fixtures/demo_text.h"
#include "tests/support/fixtures/folder_snapshot.h"
#include "tests/support/fixtures/plugin_calls.h"
#include "tests/support/fixtures/temp_dir.h"
#include "tests/support/processes/player_process.h"

namespace fs = std::filesystem;

namespace {

const EnvironmentChanges kNoDisplay = {{"DISPLAY", std::nullopt}, {"WAYLAND_DISPLAY", std::nullopt},
                                       {"SDL_VIDEODRIVER", "offscreen"}};

// Scene 1 ends the demo at 0.3 s with its exit line.
std::string shortDemo(const std::string& line) {
    return DemoText().scene("Run", 0, 100000, {line}).scene("End", 30, 100000, {"exit now"}, {}).text();
}

// A release as it is unpacked: the player beside data/ and its plug-in.
void makeRelease(const fs::path& folder, const std::string& demo, const std::string& plugin = "recorder.so") {
    fs::create_directories(folder / "data");
    fs::copy_file(PLAYER_PATH, folder / "vantor2-player");
    writeFile((folder / "data/demo.file").string(), demo);
    fs::copy_file(builtTestPlugin(plugin), folder / "cube.so");
}

// Run from an empty folder of its own, the player plays the demo beside it, in that folder: its
// plug-in, named by a relative path, is found there. The folder is read-only (which binds all but
// root) and stays exactly as it was, whether the demo plays, a plug-in crashes or the demo file
// has an error; the plug-in records its calls outside it.
TEST(StartedElsewhere, PlaysTheDemoBesideItsExecutableAndWritesNothingThere) {
    const struct {
        const char* what;
        std::string demo;
        const char* plugin;
        int exitCode;
        const char* says;
    } rows[] = {
        {"plays to its exit line", shortDemo("cube frame"), "recorder.so", 0, ""},
        {"a plug-in crashes", shortDemo("cube null 2"), "crasher.so", 128 + SIGSEGV, "plug-in 'cube' crashed in ExecuteDLL"},
        {"the demo file has an error", "T\n\n\nL\n\nabc\n", "recorder.so", 1, "data/demo.file:6: expected an integer"},
    };
    for (const auto& row : rows) {
        TempWorkDir dir;
        makeRelease("release", row.demo, row.plugin);
        fs::create_directories("elsewhere");
        SetFolderReadOnly("release", true);
        const FolderSnapshot before = SnapshotOf("release");
        EnvironmentChanges environment = kNoDisplay;
        environment.push_back({"VANTOR_CALLS_FILE", fs::absolute("plugin_calls.txt").string()});
        fs::current_path("elsewhere");
        PlayerProcess player("../release/vantor2-player", {"-w"}, environment);
        const int exitCode = player.waitExit();
        const std::string said = player.standardError();
        fs::current_path(dir.path());
        SetFolderReadOnly("release", false);
        EXPECT_EQ(exitCode, row.exitCode) << row.what << ":\n" << said;
        EXPECT_NE(said.find(row.says), std::string::npos) << row.what << ":\n" << said;
        EXPECT_EQ(SnapshotOf("release"), before) << row.what;
        if (row.exitCode == 0) {
            EXPECT_GE(callsOf("cube.so", "ExecuteDLL", "frame,0,0"), 2) << row.what;
        }
    }
}

// The working folder's demo comes first, even with another beside the executable.
TEST(StartedElsewhere, TheWorkingFoldersDemoComesFirst) {
    TempWorkDir dir;
    makeRelease("release", shortDemo("cube beside"));
    fs::create_directories("here");
    fs::current_path("here");
    writeFile("data/demo.file", shortDemo("cube here"));
    fs::copy_file(builtTestPlugin("recorder.so"), "cube.so");
    PlayerProcess player("../release/vantor2-player", {"-w"}, kNoDisplay);
    EXPECT_EQ(player.waitExit(), 0) << player.standardError();
    EXPECT_GE(callsOf("cube.so", "ExecuteDLL", "here,0,0"), 2);
    EXPECT_EQ(callsOf("cube.so", "ExecuteDLL", "beside,0,0"), 0);
    EXPECT_FALSE(fs::exists("../release/plugin_calls.txt"));
}

// "<path>: <reason>" as ever, then the folders: the working folder and the executable's, or the
// one when they are the same.
TEST(StartedElsewhere, AMissingDemoFileSaysWhichFoldersWereSearched) {
    TempWorkDir dir;
    fs::create_directories("release");
    fs::copy_file(PLAYER_PATH, "release/vantor2-player");
    fs::create_directories("elsewhere");
    const std::string release = fs::canonical("release").string(), elsewhere = fs::canonical("elsewhere").string();
    const struct {
        const char* from;
        std::string message;
    } rows[] = {
        {"elsewhere", "data/demo.file: No such file or directory (looked in " + elsewhere + " and " + release + ")\n"},
        {"release", "data/demo.file: No such file or directory (looked in " + release + ")\n"},
    };
    for (const auto& row : rows) {
        fs::current_path(row.from);
        PlayerProcess player(fs::canonical(dir.path() + "/release/vantor2-player").string(), {"-w"}, kNoDisplay);
        EXPECT_EQ(player.waitExit(), 1) << row.from;
        EXPECT_EQ(player.standardError(), row.message) << row.from;
        fs::current_path(dir.path());
    }
}

}  // namespace
