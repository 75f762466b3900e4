// The message queue: SDL events turned into the window procedure's messages, the quit message,
// and timer 1, polled from the queue rather than run on a thread. SDL's own queue is read on
// every call; the system is asked for new events at most every kSystemPollPeriodMs.
#include <SDL2/SDL.h>

#include "platform/window/drawable_size.h"
#include "platform/window/gl_window.h"
#include "platform/time/tick.h"
#include "platform/window/virtual_keys.h"
#include "platform/window/window_layer.h"

using namespace window_layer;

namespace {

void enqueue(uint32_t message, uintptr_t wParam, intptr_t lParam) {
    Layer& s = layer();
    if (!s.window || s.window->closed) return;
    s.queue.push_back({s.window, message, wParam, lParam});
}

// The close button, SDL_QUIT and the signals that SDL turns into it are one close request: the
// window procedure hears it once per run.
void requestClose() {
    Layer& s = layer();
    if (s.closeRequested) return;
    s.closeRequested = true;
    enqueue(WM_CLOSE, 0, 0);
}

void enqueueCurrentSize() {
    int width = 0, height = 0;
    GetRealDrawableSize(layer().window->sdl, width, height);
    enqueue(WM_SIZE, 0, MakeSizeParam(width, height));
}

void enqueueKey(const SDL_KeyboardEvent& key) {
    const uint32_t vk = VirtualKeyOf(key.keysym);
    if (vk == 0) return;
    const bool down = key.type == SDL_KEYDOWN;
    const bool system = (key.keysym.mod & KMOD_ALT) != 0 || vk == VK_MENU;
    const uint32_t message = system ? (down ? WM_SYSKEYDOWN : WM_SYSKEYUP) : (down ? WM_KEYDOWN : WM_KEYUP);
    // Repeat count 1; bit 30: the key was down before; bit 31: it is being released.
    intptr_t lParam = 1;
    if (!down) lParam |= intptr_t{3} << 30;
    else if (key.repeat) lParam |= intptr_t{1} << 30;
    enqueue(message, vk, lParam);
}

void translate(const SDL_Event& event) {
    Layer& s = layer();
    if (!s.window) return;
    switch (event.type) {
    case SDL_QUIT:
        requestClose();
        break;
    case SDL_WINDOWEVENT:
        switch (event.window.event) {
        case SDL_WINDOWEVENT_CLOSE:
            requestClose();
            break;
        case SDL_WINDOWEVENT_SIZE_CHANGED:
        case SDL_WINDOWEVENT_RESTORED:
        case SDL_WINDOWEVENT_MAXIMIZED:
            enqueueCurrentSize();
            break;
        case SDL_WINDOWEVENT_MINIMIZED:
            enqueue(WM_SIZE, 0, MakeSizeParam(0, 0));
            break;
        default:
            break;
        }
        break;
    case SDL_KEYDOWN:
    case SDL_KEYUP:
        enqueueKey(event.key);
        break;
    default:
        break;
    }
}

}  // namespace

void StartFrameTimer(WindowHandle window) {
    if (!window || window->closed) return;
    window->timerRunning = true;
    window->timerDueTick = layer().tick();
}

bool PeekWindowMessage(WindowMessage& message) {
    Layer& s = layer();
    if (s.videoStarted) {
        const uint32_t now = s.tick();
        if (!s.systemPolled || now - s.systemPolledAt >= kSystemPollPeriodMs) {  // wraps with the tick
            SDL_PumpEvents();
            s.systemPolled = true;
            s.systemPolledAt = now;
        }
        SDL_Event event;
        while (SDL_PeepEvents(&event, 1, SDL_GETEVENT, SDL_FIRSTEVENT, SDL_LASTEVENT) > 0) translate(event);
    }
    while (!s.queue.empty()) {
        message = s.queue.front();
        s.queue.pop_front();
        if (message.window && message.window->closed) continue;  // queued before the close
        return true;
    }
    if (s.quitPosted) {
        s.quitPosted = false;
        message = {nullptr, WM_QUIT, static_cast<uintptr_t>(s.quitCode), 0};
        return true;
    }
    GLWindow* w = s.window;
    if (!w || !w->timerRunning || w->closed) return false;
    const uint32_t late = s.tick() - w->timerDueTick;  // wraps with the tick
    if (late < kTimerPeriodMs) return false;
    // Re-armed from when the tick fell due, not from this poll, so the ticks stay on a 500 ms grid
    // and average two a second. After a stall the periods missed are skipped: one tick, no burst.
    w->timerDueTick += late - late % kTimerPeriodMs;
    message = {w, WM_TIMER, kFrameTimerId, 0};
    return true;
}

intptr_t DispatchWindowMessage(const WindowMessage& message) {
    WindowProc procedure = layer().procedure;
    if (!procedure || !message.window) return 0;
    return procedure(message.window, message.message, message.wParam, message.lParam);
}

intptr_t DefaultWindowProc(WindowHandle window, uint32_t message, uintptr_t wParam, intptr_t lParam) {
    if (message == WM_CLOSE && window && !window->closed) {
        // The window is as good as destroyed: nothing more reaches the procedure for it.
        HideGLWindow(window);
        window->timerRunning = false;
        window->closed = true;
    }
    return 0;
}

void PostQuitMessage(int exitCode) {
    layer().quitPosted = true;
    layer().quitCode = exitCode;
}
