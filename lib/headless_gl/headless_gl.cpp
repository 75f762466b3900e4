// The headless window and its context, on the window layer.
#include "lib/headless_gl/headless_gl.h"

#include <SDL2/SDL.h>

#include "platform/window/gl_window.h"

namespace {
intptr_t ignoreMessages(WindowHandle window, uint32_t message, uintptr_t wParam, intptr_t lParam) {
    return DefaultWindowProc(window, message, wParam, lParam);
}
}  // namespace

HeadlessGL::~HeadlessGL() {
    MakeGLContextCurrent(window_, nullptr);
    DeleteGLContext(context_);
    DestroyGLWindow(window_);
    if (window_) UnregisterWindowClass();
}

std::string HeadlessGL::open(int width, int height) {
#ifndef _WIN32
    // Always offscreen, display or not, so that frames never depend on one. The window layer
    // accepts this driver only when it is asked for by name.
    SDL_setenv("SDL_VIDEODRIVER", "offscreen", 1);
    if (!RegisterWindowClass(ignoreMessages)) return "cannot start SDL's offscreen video driver";
#else
    if (!RegisterWindowClass(ignoreMessages)) return "cannot start SDL's video driver";
#endif
    window_ = CreateGLWindow("vantor2 headless", width, height, false);
    if (!window_) return "cannot make an offscreen OpenGL surface";
    dc_ = GetDeviceContext(window_);
    if (!SetPixelFormat(window_)) return "no offscreen surface with a depth buffer";
    context_ = CreateGLContext(window_);
    if (!context_ || !MakeGLContextCurrent(window_, context_)) return "cannot make an OpenGL context";
    width_ = width;
    height_ = height;
    prepareFrameReads();
    return "";
}
