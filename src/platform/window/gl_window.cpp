// The window and its OpenGL context on SDL; the message queue is window_messages.cpp's.
#include "platform/window/gl_window.h"

#include <SDL2/SDL.h>
#include <cfenv>
#include <cstring>
#include <string_view>

#include "platform/window/drawable_size.h"
#include "platform/window/window_layer.h"
#include "platform/window/x11_errors.h"

using namespace window_layer;

namespace {

// SDL_VIDEODRIVER may list several drivers, separated by commas.
bool offscreenAskedFor() {
    const char* hint = SDL_GetHint(SDL_HINT_VIDEODRIVER);
    if (!hint) return false;
    std::string_view list(hint);
    while (!list.empty()) {
        const size_t comma = list.find(',');
        const std::string_view name = list.substr(0, comma);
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

// Windowed, the outer frame's top-left goes to (0, 0). SDL places the client area there, which
// on Windows puts the frame and the caption with the frame-rate title above and left of the
// screen. Where the frame is not known before the window is shown (an X window manager adds it
// on mapping and places it itself), nothing moves.
void putFrameAtOrigin(SDL_Window* window) {
    int top = 0, left = 0, bottom = 0, right = 0;
    if (SDL_GetWindowBordersSize(window, &top, &left, &bottom, &right) != 0) return;
    if (top > 0 || left > 0) SDL_SetWindowPosition(window, left, top);
}

void swapWindowBuffers(void* window) {
    auto* w = static_cast<GLWindow*>(window);
    if (w && w->sdl) SDL_GL_SwapWindow(w->sdl);
}

}  // namespace

namespace window_layer {
Layer& layer() {
    static Layer state;
    return state;
}
}  // namespace window_layer

bool RegisterWindowClass(WindowProc procedure, MillisecondTick tick) {
    Layer& s = layer();
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) return false;
    IgnoreVanishedWindowErrors();
    s.videoStarted = true;
    s.procedure = procedure;
    s.tick = tick;
    return true;
}

bool ChooseFullscreenMode(int width, int height, int bitsPerPixel) {
    Layer& s = layer();
    SDL_DisplayMode wanted{};
    wanted.w = width;
    wanted.h = height;
    wanted.format = bitsPerPixel == 32 ? SDL_PIXELFORMAT_RGB888 : 0;
    s.haveFullscreenMode = SDL_GetClosestDisplayMode(0, &wanted, &s.fullscreenMode) != nullptr;
    s.desktopFullscreen = false;
    return s.haveFullscreenMode;
}

bool ChooseDesktopFullscreen() {
    Layer& s = layer();
    s.haveFullscreenMode = SDL_GetDesktopDisplayMode(0, &s.fullscreenMode) == 0;
    s.desktopFullscreen = s.haveFullscreenMode;
    return s.haveFullscreenMode;
}

void SetCursorVisible(bool visible) {
    if (layer().videoStarted) SDL_ShowCursor(visible ? SDL_ENABLE : SDL_DISABLE);
}

WindowHandle CreateGLWindow(const char* title, int width, int height, bool fullscreen) {
    Layer& s = layer();
    if (!s.videoStarted || s.window) return nullptr;
    const char* driver = SDL_GetCurrentVideoDriver();
    if (driver && SDL_strcasecmp(driver, "offscreen") == 0 && !offscreenAskedFor()) return nullptr;

    const Uint32 fullscreenFlag = s.desktopFullscreen ? SDL_WINDOW_FULLSCREEN_DESKTOP : SDL_WINDOW_FULLSCREEN;
    const Uint32 flags = SDL_WINDOW_HIDDEN | (fullscreen ? fullscreenFlag : Uint32{SDL_WINDOW_RESIZABLE});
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
    if (fullscreen && s.haveFullscreenMode && !s.desktopFullscreen) SDL_SetWindowDisplayMode(window->sdl, &s.fullscreenMode);
    if (!fullscreen) putFrameAtOrigin(window->sdl);
    s.window = window;
    s.closeRequested = false;
    s.systemPolled = false;  // the new window's first events come with the next peek
    return window;
}

DeviceContext GetDeviceContext(WindowHandle window) {
    if (!window) return {};
    return {window, swapWindowBuffers};
}

// SDL fixes the visual when it creates the window, so the choice was made in CreateGLWindow.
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


void ShowGLWindow(WindowHandle window) {
    if (!window) return;
    SDL_ShowWindow(window->sdl);
    SDL_RaiseWindow(window->sdl);
    SDL_SetWindowInputFocus(window->sdl);
}

void GetWindowDrawableSize(WindowHandle window, int& width, int& height) {
    width = height = 0;
    if (window) GetRealDrawableSize(window->sdl, width, height);
}

bool GetGLSwapInterval(int& interval) {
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
    s.desktopFullscreen = false;
}

void SetWindowTitle(WindowHandle window, const char* title) {
    if (window) SDL_SetWindowTitle(window->sdl, title);
}

const char* WindowTitle(WindowHandle window) { return window ? SDL_GetWindowTitle(window->sdl) : ""; }
