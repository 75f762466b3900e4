// window_layer.h: the state the window layer's two halves share, the window and its context
// (gl_window.cpp) and the message queue with timer 1 (window_messages.cpp). Internal to platform/.
#pragma once

#include <SDL2/SDL.h>

#include <cstdint>
#include <deque>

#include "platform/gl_window.h"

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
constexpr uintptr_t kFrameTimerId = 1;

struct Layer {
    WindowProc procedure = nullptr;
    bool videoStarted = false;
    bool haveFullscreenMode = false;
    SDL_DisplayMode fullscreenMode{};
    GLWindow* window = nullptr;
    bool closeRequested = false;  // one close request per run
    std::deque<WindowMessage> queue;
    bool quitPosted = false;
    int quitCode = 0;
};

// The one window layer of the process.
Layer& layer();

}  // namespace window_layer
