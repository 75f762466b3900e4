// vantor2-player: plays data/demo.file from the working directory.
//     vantor2-player [-w] [-fps]    windowed; frame-rate line
// A player.ini beside data/ chooses how the window meets the screen (playback/window/player_ini.h);
// "-w" is windowed whatever it says, and asks nothing.
#include <cstdio>
#include <string>

#include "playback/window/command_line.h"
#include "playback/window/play_demo.h"
#include "playback/window/player_ini.h"
#include "playback/window/startup_choice.h"

int main(int argc, char** argv) {
    const CommandLine options = ParseCommandLine(argc - 1, argv + 1);
    if (options.help) {
        std::fputs("usage: vantor2-player [-w] [-fps]\n"
                   "Plays data/demo.file of the working folder, full screen; Escape ends it.\n"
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

    const PlayerIniRead ini = ReadPlayerIni(PlayerIniPath(desc.demoFile));
    for (const std::string& error : ini.errors) SayToAuthor(kProgramName, error);
    desc.window.display = ini.ini.display;
    if (ini.ini.choose && desc.window.fullscreen && !ChooseAtStartup(desc.window)) return 0;
    return playDemo(desc);
}
