// command_line.h: the player's two switches, read the same way by every program on its window.
//
//     CommandLine options = ParseCommandLine(argc - 1, argv + 1);  // the program name not counted
//     if (!options.fullscreen) ...                                // "-w"
//     if (options.showFps) ...                                    // "-fps"
//
// Only the first two arguments are read as switches, each compared whole and case-sensitively;
// anything else is ignored without a message. "-h" or "--help" among them asks for the program's
// usage text, which it prints instead of playing. A program that also takes a file (the preview)
// finds it in `file`; the player takes none.
#pragma once

struct CommandLine {
    bool fullscreen = true;
    bool showFps = false;
    bool help = false;  // "-h" or "--help"
    // The last argument that is not spelled as one of the switches, wherever it stands; null
    // when there is none. It points into the arguments parsed.
    const char* file = nullptr;
};

CommandLine ParseCommandLine(int count, const char* const* arguments);
