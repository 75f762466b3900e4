// vantor2-player: plays data/demo.file from the working directory.
//     vantor2-player [-w] [-fps]    windowed; frame-rate line
#include <cstdio>

#include "playback/window/command_line.h"
#include "playback/window/play_demo.h"

int main(int argc, char** argv) {
    const CommandLine options = ParseCommandLine(argc - 1, argv + 1);
    if (options.help) {
        std::fputs("usage: vantor2-player [-w] [-fps]\n"
                   "Plays data/demo.file of the working folder, full screen; Escape ends it.\n"
                   "  -w     in a window\n"
                   "  -fps   the frame rate in the window's title\n",
                   stdout);
        return 0;
    }
    PlayDesc desc;
    desc.window = {.fullscreen = options.fullscreen, .showFps = options.showFps};
    return playDemo(desc);
}
