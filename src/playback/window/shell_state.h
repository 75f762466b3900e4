// shell_state.h: what the main loop, the window set-up and the window procedure share.
//
//     Shell.KeyDown[VK_ESCAPE]     // set and cleared by the window procedure, read by the loop
//     ++Shell.FrameCounter;        // the loop counts frames, the frame-rate tick resets the count
//
// One thread uses it, so nothing is locked. It holds the only pointer to the demo: programs get
// the demo through their hooks (demo_window.h) and keep no pointer of their own.
#pragma once

#include <cstdint>
#include <memory>

#include "platform/window/device_context.h"
#include "platform/window/gl_window.h"
#include "playback/window/demo_window.h"

class TDemo;

struct ShellState {
    ShellState();
    ~ShellState();
    ShellState(ShellState&&) noexcept;
    ShellState& operator=(ShellState&&) noexcept;

    WindowHandle Window = nullptr;
    DeviceContext DC;
    GLContextHandle RenderingContext = nullptr;
    std::unique_ptr<TDemo> Demo;  // created by OpenGLWindow; a close request deletes it
    bool KeyDown[256] = {};  // by virtual-key code
    int32_t FrameCounter = 0;  // frames drawn since the last frame-rate tick
    int32_t LastFps = 0;  // the rate computed at the last tick
    bool ShowFps = false;
    DemoWindowHooks Hooks;  // the program's, as OpenGLWindow was given them
};

extern ShellState Shell;
