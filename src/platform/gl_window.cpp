/*
 * Gives the caller a Win32-style message loop on top of SDL, with one window at a time and one
 * shared state behind the functions. Polling drains SDL's events, translates them into queued
 * messages and hands these out one by one; the caller dispatches them to the registered procedure.
 * Registration comes first, as it starts SDL's video, then window creation, then the context. A
 * close only marks and hides the window, and its memory lives until it is destroyed. The state has
 * no lock, so the calls belong on one thread.
 */
#include "platform/gl_window.h"

#include <SDL2/SDL.h>
#include <cfenv>
#include <cstring>
#include <deque>
#include <string_view>

#include "platform/drawable_size.h"
#include "platform/tick.h"
#include "platform/x11_errors.h"
#include "platform/virtual_keys.h"

// What a window handle points to: made by CreateGLWindow and freed by DestroyGLWindow, after which
// handles and device contexts holding it dangle.
struct GLWindow {
    SDL_Window* sdl = nullptr;
    bool fullscreen = false;
    int depthBits = 0;          // of the OpenGL visual; 0: none could be had
    bool closed = false;        // the close request's default processing has run
    bool timerRunning = false;
    uint32_t timerDueTick = 0;  // when timer 1 last fell due: its start plus whole periods
};

namespace {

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

// Built at the first call, so it does not depend on the initialization order of other files'
// statics.
Layer& layer() {
    static Layer state;
    return state;
}

// SDL_VIDEODRIVER may list several drivers, separated by commas.
bool offscreenAskedFor() {
    const char* hint = SDL_GetHint(SDL_HINT_VIDEODRIVER);
    if (!hint) return false;
    std::string_view list(hint);
    while (!list.empty()) {
        // Without a comma the find gives npos and substr takes the whole rest: "x11,offscreen"
        // yields "x11", then "offscreen", then the break.
        const size_t comma = list.find(',');
        const std::string_view name = list.substr(0, comma);
        // The length is compared first because a string_view has no terminator, and nine
        // characters alone would also accept "offscreen2".
        if (name.size() == 9 && SDL_strncasecmp(name.data(), "offscreen", 9) == 0) return true;
        if (comma == std::string_view::npos) break;
        list.remove_prefix(comma + 1);
    }
    return false;
}

// Window creation may load drivers that change the rounding mode or precision.
class FloatingPointGuard {
public:
    FloatingPointGuard() { std::fegetenv(&saved_); }
    ~FloatingPointGuard() { std::fesetenv(&saved_); }
    FloatingPointGuard(const FloatingPointGuard&) = delete;
    FloatingPointGuard& operator=(const FloatingPointGuard&) = delete;

private:
    std::fenv_t saved_;
};

// SDL reads these when a window is created, so they are set anew before each OpenGL attempt. The
// reset drops whatever was asked for earlier.
void setGLAttributes(int depthBits) {
    SDL_GL_ResetAttributes();
    SDL_GL_SetAttribute(SDL_GL_RED_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_GREEN_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_BLUE_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_ALPHA_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, depthBits);
    SDL_GL_SetAttribute(SDL_GL_STENCIL_SIZE, 0);
}

void swapWindowBuffers(void* window) {
    auto* w = static_cast<GLWindow*>(window);
    if (w && w->sdl) SDL_GL_SwapWindow(w->sdl);
}

// Drops the message when there is no window or its close has been processed, so callers need not
// check.
void enqueue(uint32_t message, uintptr_t wParam, intptr_t lParam) {
    Layer& s = layer();
    if (!s.window || s.window->closed) return;
    s.queue.push_back({s.window, message, wParam, lParam});
}

// Needs a window, which translate has checked. The size is asked of the window now, not taken from
// the event.
void enqueueCurrentSize() {
    int width = 0, height = 0;
    GetRealDrawableSize(layer().window->sdl, width, height);
    enqueue(WM_SIZE, 0, MakeSizeParam(width, height));
}

void enqueueKey(const SDL_KeyboardEvent& key) {
    const uint32_t vk = VirtualKeyOf(key.keysym);
    if (vk == 0) return;
    const bool down = key.type == SDL_KEYDOWN;
    // Alt's own key counts as a system key by its code, since the modifier state may no longer
    // show Alt when it is released.
    const bool system = (key.keysym.mod & KMOD_ALT) != 0 || vk == VK_MENU;
    const uint32_t message = system ? (down ? WM_SYSKEYDOWN : WM_SYSKEYUP) : (down ? WM_KEYDOWN : WM_KEYUP);
    // Repeat count 1; bit 30: the key was down before; bit 31: it is being released.
    intptr_t lParam = 1;
    // A release gives 0xC0000001, a repeated press 0x40000001 and a first press 1.
    if (!down) lParam |= intptr_t{3} << 30;
    else if (key.repeat) lParam |= intptr_t{1} << 30;
    enqueue(message, vk, lParam);
}

void translate(const SDL_Event& event) {
    Layer& s = layer();
    if (!s.window) return;
    switch (event.type) {
    case SDL_QUIT:
        // SDL can report one close both as a window event and as a quit when the last window goes.
        // The shared flag turns the two into one WM_CLOSE and stays set until another window is
        // created.
        if (!s.closeRequested) {
            s.closeRequested = true;
            enqueue(WM_CLOSE, 0, 0);
        }
        break;
    case SDL_WINDOWEVENT:
        switch (event.window.event) {
        case SDL_WINDOWEVENT_CLOSE:
            if (!s.closeRequested) {
                s.closeRequested = true;
                enqueue(WM_CLOSE, 0, 0);
            }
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

bool RegisterWindowClass(WindowProc procedure) {
    Layer& s = layer();
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) return false;
    IgnoreVanishedWindowErrors();
    s.videoStarted = true;
    s.procedure = procedure;
    return true;
}

bool ChooseFullscreenMode(int width, int height, int bitsPerPixel) {
    Layer& s = layer();
    SDL_DisplayMode wanted{};
    wanted.w = width;
    wanted.h = height;
    // Depths other than 32 leave the format open for SDL to fill in.
    wanted.format = bitsPerPixel == 32 ? SDL_PIXELFORMAT_RGB888 : 0;
    s.haveFullscreenMode = SDL_GetClosestDisplayMode(0, &wanted, &s.fullscreenMode) != nullptr;
    return s.haveFullscreenMode;
}

void SetCursorVisible(bool visible) {
    if (layer().videoStarted) SDL_ShowCursor(visible ? SDL_ENABLE : SDL_DISABLE);
}

WindowHandle CreateGLWindow(const char* title, int width, int height, bool fullscreen) {
    Layer& s = layer();
    if (!s.videoStarted || s.window) return nullptr;
    const char* driver = SDL_GetCurrentVideoDriver();
    // SDL may have settled on the offscreen driver by itself, where nobody would see the window.
    // That counts as failure unless the driver was asked for by name.
    if (driver && SDL_strcasecmp(driver, "offscreen") == 0 && !offscreenAskedFor()) return nullptr;

    // Hidden until ShowGLWindow, so the context can be set up before anything appears.
    const Uint32 flags = SDL_WINDOW_HIDDEN | (fullscreen ? SDL_WINDOW_FULLSCREEN : SDL_WINDOW_RESIZABLE);
    // Full screen: made at the size of the mode it is shown in. A window manager would make it so
    // on the full-screen request; without one nobody does, and the window keeps this size.
    if (fullscreen && s.haveFullscreenMode) {
        width = s.fullscreenMode.w;
        height = s.fullscreenMode.h;
    }
    auto* window = new GLWindow;
    window->fullscreen = fullscreen;
    {
        FloatingPointGuard guard;
        // Deepest first: a failed creation means no visual with that depth, and the next one is
        // tried. The depth kept is the one asked for, not one read back.
        for (int depthBits : {32, 24, 16}) {
            setGLAttributes(depthBits);
            window->sdl = SDL_CreateWindow(title, 0, 0, width, height, flags | SDL_WINDOW_OPENGL);
            if (window->sdl) {
                window->depthBits = depthBits;
                break;
            }
        }
        // No OpenGL visual at all: the window can still exist, and the pixel format step fails.
        if (!window->sdl) window->sdl = SDL_CreateWindow(title, 0, 0, width, height, flags);
    }
    if (!window->sdl) {
        delete window;
        return nullptr;
    }
    // Done while the window is still hidden, so that the mode is in place when it is shown.
    if (fullscreen && s.haveFullscreenMode) SDL_SetWindowDisplayMode(window->sdl, &s.fullscreenMode);
    s.window = window;
    s.closeRequested = false;
    return window;
}

DeviceContext GetDeviceContext(WindowHandle window) {
    if (!window) return {};
    return {window, swapWindowBuffers};
}

// Sets nothing: the visual was fixed at creation. It fails for the plain window made when no
// OpenGL attempt succeeded.
bool SetPixelFormat(WindowHandle window) { return window && window->depthBits != 0; }

int PixelFormatDepthBits(WindowHandle window) { return window ? window->depthBits : 0; }

GLContextHandle CreateGLContext(WindowHandle window) {
    if (!window || !window->depthBits) return nullptr;
    return SDL_GL_CreateContext(window->sdl);
}

bool MakeGLContextCurrent(WindowHandle window, GLContextHandle context) {
    if (!layer().videoStarted) return false;
    return SDL_GL_MakeCurrent(window ? window->sdl : nullptr, static_cast<SDL_GLContext>(context)) == 0;
}

void StartFrameTimer(WindowHandle window) {
    if (!window || window->closed) return;
    window->timerRunning = true;
    // The start counts as the last due time, so the first tick comes a full period later.
    window->timerDueTick = TimeGetTime();
}

void ShowGLWindow(WindowHandle window) {
    if (!window) return;
    SDL_ShowWindow(window->sdl);
    SDL_RaiseWindow(window->sdl);
    SDL_SetWindowInputFocus(window->sdl);
}

bool GetGLSwapInterval(int& interval) {
    // Without a current context SDL would answer 0, which could not be told from an interval of 0.
    if (!SDL_GL_GetCurrentContext()) return false;
    interval = SDL_GL_GetSwapInterval();
    return true;
}

bool SetGLSwapInterval(int interval) { return SDL_GL_SetSwapInterval(interval) == 0; }

void RestoreDisplayMode() {
    Layer& s = layer();
    if (s.window && s.window->fullscreen) SDL_SetWindowFullscreen(s.window->sdl, 0);
}

void HideGLWindow(WindowHandle window) {
    if (window) SDL_HideWindow(window->sdl);
}

void DeleteGLContext(GLContextHandle context) {
    if (context) SDL_GL_DeleteContext(static_cast<SDL_GLContext>(context));
}

void DestroyGLWindow(WindowHandle window) {
    Layer& s = layer();
    if (!window) return;
    SDL_DestroyWindow(window->sdl);
    // Queued messages hold the raw pointer and must go with the window. A posted quit stays, so
    // WM_QUIT still arrives afterwards.
    if (s.window == window) {
        s.window = nullptr;
        s.queue.clear();
    }
    delete window;
}

void UnregisterWindowClass() {
    Layer& s = layer();
    if (!s.videoStarted) return;
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
    s.videoStarted = false;
    s.procedure = nullptr;
    s.haveFullscreenMode = false;
}

void SetWindowTitle(WindowHandle window, const char* title) {
    if (window) SDL_SetWindowTitle(window->sdl, title);
}

const char* WindowTitle(WindowHandle window) { return window ? SDL_GetWindowTitle(window->sdl) : ""; }

// Never waits. Queued messages go first, then the quit, then the timer, which is checked at the
// poll and not queued, so ticks cannot pile up.
bool PeekWindowMessage(WindowMessage& message) {
    Layer& s = layer();
    if (s.videoStarted) {
        SDL_Event event;
        while (SDL_PollEvent(&event)) translate(event);
    }
    while (!s.queue.empty()) {
        message = s.queue.front();
        s.queue.pop_front();
        if (message.window && message.window->closed) continue;  // queued before the close
        return true;
    }
    // Delivered once and without a window, so DispatchWindowMessage passes it to no procedure.
    if (s.quitPosted) {
        s.quitPosted = false;
        message = {nullptr, WM_QUIT, static_cast<uintptr_t>(s.quitCode), 0};
        return true;
    }
    GLWindow* w = s.window;
    if (!w || !w->timerRunning || w->closed) return false;
    // Unsigned subtraction survives the wrap: due at 4294967200 and polled at 404 is 500 late.
    // When 1730 late, the due time moves on by 1500 and the next tick follows 270 ms after this
    // one.
    const uint32_t late = TimeGetTime() - w->timerDueTick;  // wraps with the tick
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

// Only the first WM_CLOSE has an effect. The structure is not freed here, so the handle stays
// valid for DestroyGLWindow.
intptr_t DefaultWindowProc(WindowHandle window, uint32_t message, uintptr_t wParam, intptr_t lParam) {
    if (message == WM_CLOSE && window && !window->closed) {
        // The window is as good as destroyed: nothing more reaches the procedure for it.
        HideGLWindow(window);
        window->timerRunning = false;
        window->closed = true;
    }
    return 0;
}

// A flag rather than a queue entry, so it works without a window; posting twice gives one WM_QUIT
// with the later code.
void PostQuitMessage(int exitCode) {
    layer().quitPosted = true;
    layer().quitCode = exitCode;
}
