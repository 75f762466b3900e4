// display_choices.h: how the player's window meets the screen, as a demo's player.ini chooses it
// (player_ini.h reads and writes them). Plain data; the zero value is the player's usual start:
// the 800x600x32 mode switch, the viewport following the window, vertical sync on.
//
//     DisplayChoices d;                 // the usual start
//     d.screen = Screen::Desktop;       // full screen at the desktop's size, no mode switch
//     d.aspect = Aspect::Keep;          // the 4:3 picture centred, black bars around it
//     d.vsync = false;
#pragma once

#include <cstdint>

enum class Screen : uint8_t {
    Mode,     // switch to 800x600 at 32 bits per pixel
    Desktop,  // full screen at the desktop's size, without a mode switch
    Size,     // switch to width x height
};

enum class Aspect : uint8_t {
    // Mode: the viewport starts at 800x600 and follows every size change, as it always has.
    // Desktop and Size: as Keep, since a 4:3 demo on a wide screen is shown with bars.
    Unset,
    Keep,  // the viewport is the largest centred 4:3 area; the rest is black every frame
    Fill,  // the viewport is the whole window and the projection takes its aspect
};

struct DisplayChoices {
    Screen screen = Screen::Mode;
    int32_t width = 0, height = 0;  // Size only
    Aspect aspect = Aspect::Unset;
    bool vsync = true;
    bool operator==(const DisplayChoices&) const = default;
};

// Unset resolved for the screen chosen.
inline Aspect EffectiveAspect(const DisplayChoices& d) {
    if (d.aspect != Aspect::Unset) return d.aspect;
    return d.screen == Screen::Mode ? Aspect::Unset : Aspect::Keep;
}
