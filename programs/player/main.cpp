// vantor2-player: plays data/demo.file from the working directory, or, when that has none, from
// the folder of the executable (a release started by a double click or from another folder).
//     vantor2-player [-w] [-fps]    windowed; frame-rate line
// A player.ini beside data/ chooses how the window meets the screen (playback/window/player_ini.h);
// "-w" is windowed whatever it says, and asks nothing.
#include <cstdio>
#include <filesystem>
#include <string>
#include <system_error>

#include "platform/process/executable_folder.h"
#include "platform/process/starting_console.h"
#include "playback/demo_folder.h"
#include "playback/window/command_line.h"
#include "playback/window/play_demo.h"
#include "playback/window/player_ini.h"
#include "playback/window/startup_choice.h"

namespace {

// player.ini of the folder the demo will be played from, found as playDemo finds it: asked here,
// before anything opens, so that the start-up question comes first. Named as the working folder
// has it ("player.ini") when it is there, else by its whole path.
std::string playerIniOf(const char* demoFile) {
    std::error_code unknown;
    const std::filesystem::path working = std::filesystem::current_path(unknown);
    const DemoFolder where = FindDemoFolder(demoFile, {working, ExecutableFolder()});
    const std::string ini = PlayerIniPath(demoFile);
    if (where.folder.empty() || where.folder == working) return ini;
    return (where.folder / ini).string();
}

}  // namespace

int main(int argc, char** argv) {
    // On Windows a GUI program, so a double click opens no console window; what it says still
    // reaches the console of a command line that started it.
    ReachStartingConsole();
    const CommandLine options = ParseCommandLine(argc - 1, argv + 1);
    if (options.help) {
        std::fputs("usage: vantor2-player [-w] [-fps]\n"
                   "Plays data/demo.file of the working folder, else the one beside this program, full\n"
                   "screen; Escape ends it.\n"
                   "  -w     in a window\n"
                   "  -fps   the frame rate in the window's title\n"
                   "A player.ini beside data/ chooses the display: display = mode|desktop|WIDTHxHEIGHT,\n"
                   "aspect = keep|fill, vsync = on|off, choose = on|off.\n",
                   stdout);
        return 0;
    }
    PlayDesc desc;
    desc.window.fullscreen = options.fullscreen;
    desc.window.showFps = options.showFps;
    desc.demoBesideProgram = true;

    const PlayerIniRead ini = ReadPlayerIni(playerIniOf(desc.demoFile));
    for (const std::string& error : ini.errors) SayToAuthor(kProgramName, error);
    desc.window.display = ini.ini.display;
    if (ini.ini.choose && desc.window.fullscreen && !ChooseAtStartup(desc.window)) return 0;
    return playDemo(desc);
}
