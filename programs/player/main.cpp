// vantor2-player: plays data/demo.file from the working directory, or, when that has none, from
// the folder of the executable (a release started by a double click or from another folder).
//     vantor2-player [-w] [-fps]    windowed; frame-rate line
#include "playback/window/command_line.h"
#include "playback/window/play_demo.h"

int main(int argc, char** argv) {
    const CommandLine options = ParseCommandLine(argc - 1, argv + 1);
    PlayDesc desc;
    desc.window = {.fullscreen = options.fullscreen, .showFps = options.showFps};
    desc.demoBesideProgram = true;
    return playDemo(desc);
}
