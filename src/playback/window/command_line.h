// command_line.h: the player's two switches, read the same way by every program on its window.
//
//     CommandLine options = ParseCommandLine(argc - 1, argv + 1);  // the program name not counted
//     if (!options.fullscreen) ...                                // "-w"
//     if (options.showFps) ...                                    // "-fps"
//
// Only the first two arguments are read, each compared whole and case-sensitively; anything else
// is ignored without a message, and there is no usage text.
#pragma once

struct CommandLine {
    bool fullscreen = true;
    bool showFps = false;
};

CommandLine ParseCommandLine(int count, const char* const* arguments);
