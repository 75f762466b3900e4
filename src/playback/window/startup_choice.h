// startup_choice.h: the question a demo's player.ini can have the player ask before its window
// opens (choose = on), as demos shown at parties commonly do: full screen at the desktop's size,
// full screen in one of the modes that competitions allow, windowed, or quit.
//
//     if (ini.choose && !ChooseAtStartup(desc.window)) return 0;   // "Quit" pressed
//
// Return presses the answer that matches what player.ini says already (its WIDTHxHEIGHT when that
// is one of the modes offered, else the desktop's size); Escape quits. The aspect and vertical
// sync stay as player.ini says.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>

#include "playback/window/play_demo.h"

struct StartupOption {
    const char* label;          // the button's text
    bool windowed = false;
    bool quit = false;
    Screen screen = Screen::Desktop;
    int32_t width = 0, height = 0;  // Screen::Size
};

// In the order the buttons stand: the desktop, 640x480, 1024x768, 1280x720, 1920x1080,
// windowed, quit.
std::span<const StartupOption> StartupOptions();
// The option that Return presses for these display choices.
size_t DefaultStartupOption(const DisplayChoices& display);
// Applies option `index` to the settings; false when it is quit.
bool ApplyStartupChoice(size_t index, WindowSettings& settings);
// Asks, and applies the answer; false when it is quit. When no box can be shown (no display) the
// settings stay as they are, and the player goes on to say what else is wrong.
bool ChooseAtStartup(WindowSettings& settings);
