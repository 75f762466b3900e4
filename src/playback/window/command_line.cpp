/*
 * Reads the arguments in one pass into a fresh set of options, so a later file name replaces an
 * earlier one.
 */
#include "playback/window/command_line.h"

#include <cstring>

CommandLine ParseCommandLine(int count, const char* const* arguments) {
    CommandLine options;
    for (int i = 0; i < count; ++i) {
        const bool windowed = std::strcmp(arguments[i], "-w") == 0;
        const bool fps = std::strcmp(arguments[i], "-fps") == 0;
        const bool help = std::strcmp(arguments[i], "-h") == 0 || std::strcmp(arguments[i], "--help") == 0;
        if (help && i < 2) options.help = true;
        else if (!windowed && !fps) options.file = arguments[i];
        else if (i >= 2) continue;  // a switch only among the first two
        else if (windowed) options.fullscreen = false;
        else options.showFps = true;
    }
    return options;
}
