// vantor2-player: plays data/demo.file from the working directory, or, when that has none, from
// the folder of the executable (a release started by a double click or from another folder).
//     vantor2-player [-w] [-fps]    windowed; frame-rate line
#include <cstdio>

#include "platform/process/starting_console.h"
#include "playback/window/command_line.h"
#include "playback/window/play_demo.h"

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
                   "  -fps   the frame rate in the window's title\n",
                   stdout);
        return 0;
    }
    PlayDesc desc;
    desc.window = {.fullscreen = options.fullscreen, .showFps = options.showFps};
    desc.demoBesideProgram = true;
    return playDemo(desc);
}
