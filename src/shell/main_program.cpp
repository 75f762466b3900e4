/*
 * Parses the arguments after the program's own name, then returns the result of the window loop
 * run with them.
 */
#include "shell/main_program.h"

#include "playback/window/main_loop.h"
#include "playback/window/command_line.h"

int MainProgram(int argc, const char* const* argv, SoundLibrary& sound, const DemoWindowDesc& desc) {
    const CommandLine options = ParseCommandLine(argc - 1, argv + 1);
    return RunDemoWindow(options.fullscreen, options.showFps, desc, sound);
}
