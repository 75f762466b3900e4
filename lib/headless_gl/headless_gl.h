// headless_gl.h: the player's OpenGL window, never shown. On Linux it is made on SDL's offscreen
// video driver: an EGL pbuffer on Mesa, so no display is needed. On Windows, where every session
// has a desktop and WGL needs a window, it is the player's window left hidden. Its default
// framebuffer has the colour and depth bits the window layer chooses for the player, and plug-ins
// that bind framebuffer 0 draw into it as they would into the window.
//
//     HeadlessGL gl;
//     if (std::string error = gl.open(800, 600); !error.empty()) ...  // current on this thread
//     ... draw ...
//     gl.readFrame(bgra.data());  // width * height * 4 bytes, B G R A, rows from the bottom
#pragma once

#include <cstdint>
#include <string>

#include "platform/window/device_context.h"

// The window layer's own types, declared here rather than included: the file that reads frames
// includes Windows' OpenGL header, and with it windows.h, whose names the window layer reuses.
struct GLWindow;

class HeadlessGL {
public:
    HeadlessGL() = default;
    ~HeadlessGL();
    HeadlessGL(const HeadlessGL&) = delete;
    HeadlessGL& operator=(const HeadlessGL&) = delete;

    // "" when the context is made and current; else what failed.
    std::string open(int width, int height);
    DeviceContext deviceContext() const { return dc_; }

    // The frame as drawn, read from the default framebuffer's back buffer whatever framebuffer,
    // read buffer or pixel-store state the plug-ins left; that state is restored afterwards.
    void readFrame(uint8_t* bgra) const;

private:
    void prepareFrameReads();  // once the context is current (headless_gl_frame.cpp)

    // glBindFramebuffer and glBindBuffer, past the OpenGL 1.1 that is all Windows' opengl32
    // exports: looked up once opened.
    void* bindFramebuffer_ = nullptr;
    void* bindBuffer_ = nullptr;

    GLWindow* window_ = nullptr;
    void* context_ = nullptr;  // the window layer's GLContextHandle
    DeviceContext dc_{};
    int width_ = 0, height_ = 0;
};
