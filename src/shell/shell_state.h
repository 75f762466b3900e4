// shell_state.h: what the main loop, the window set-up and the window procedure share.
//
//     Shell.KeyDown[VK_ESCAPE]     // set and cleared by the window procedure, read by the loop
//     ++Shell.FrameCounter;        // the loop counts frames, the frame-rate tick resets the count
//
// One thread uses it, so nothing is locked.
#pragma once

#include <cstdint>
#include <functional>
#include <string>

#include "platform/device_context.h"
#include "platform/gl_window.h"

class TDemo;

struct ShellState {
    WindowHandle Window = nullptr;
    DeviceContext DC;
    GLContextHandle RenderingContext = nullptr;
    TDemo* Demo = nullptr;  // created by OpenGLWindow; only a close request deletes it
    bool KeyDown[256] = {};  // by virtual-key code
    int32_t FrameCounter = 0;  // frames drawn since the last frame-rate tick
    int32_t LastFps = 0;  // the rate computed at the last tick
    bool ShowFps = false;
    // Why the sound library opened no music at its last try, for the messages to the author;
    // set by main for the library it plays through, empty otherwise.
    std::function<std::string()> WhyMusicDidNotOpen;
    // How the messages to the author name a line of the demo file (0: the whole file); set by a
    // tool that hands the player a file built from a source, empty otherwise.
    std::function<std::string(int32_t line)> DemoPlaces;
    // What a tool on the player's loop adds around each frame; the player sets neither. Before:
    // ahead of the frame, after the loop's count. After: past the demo's frame and the "FPS:"
    // line, before the swap, so what it draws lies over the plug-ins' picture.
    std::function<void()> BeforeFrame;
    std::function<void()> AfterFrame;
};

extern ShellState Shell;
