/*
 * Starts from the struct's defaults and flips one field per match; a repeated switch still uses up
 * one of the two places.
 */
#include "playback/window/command_line.h"

#include <cstring>

CommandLine ParseCommandLine(int count, const char* const* arguments) {
    CommandLine options;
    for (int i = 0; i < count && i < 2; ++i) {
        if (std::strcmp(arguments[i], "-w") == 0) options.fullscreen = false;
        else if (std::strcmp(arguments[i], "-fps") == 0) options.showFps = true;
    }
    return options;
}
