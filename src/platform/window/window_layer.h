// window_layer.h: the state the window layer's two halves share, the window and its context
// (gl_window.cpp) and the message queue with timer 1 (window_messages.cpp). Internal to platform/.
#pragma once

#include <SDL2/SDL.h>

#include <cstdint>
#include <deque>

#include "platform/window/gl_window.h"

struct GLWindow {
    SDL_Window* sdl = nullptr;
    bool fullscreen = false;
    int depthBits = 0;          // of the OpenGL visual; 0: none could be had
    bool closed = false;        // the close request's default processing has run
    bool timerRunning = false;
    uint32_t timerDueTick = 0;  // when timer 1 last fell due: its start plus whole periods
};

namespace window_layer {

constexpr uint32_t kTimerPeriodMs = 500;
// How often the queue asks the system for new input at most: a USB keyboard reports every 8 ms.
// Under Wine each ask is a round trip to the Wine server (about 55 us measured here, against
// 4 us on X11), which a demo running at a thousand frames a second would pay every frame.
constexpr uint32_t kSystemPollPeriodMs = 8;
constexpr uintptr_t kFrameTimerId = 1;

struct Layer {
    WindowProc procedure = nullptr;
    bool videoStarted = false;
    bool haveFullscreenMode = false;
    bool desktopFullscreen = false;  // the mode is the desktop's: no switch
    SDL_DisplayMode fullscreenMode{};
    GLWindow* window = nullptr;
    bool closeRequested = false;  // one close request per run
    std::deque<WindowMessage> queue;
    bool quitPosted = false;
    int quitCode = 0;
    MillisecondTick tick;         // what the timer and the polls read
    bool systemPolled = false;    // the system was asked for events since the window was made
    uint32_t systemPolledAt = 0;  // the tick of the last ask
};

// The one window layer of the process.
Layer& layer();

}  // namespace window_layer
