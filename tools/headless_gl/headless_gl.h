// headless_gl.h: the player's OpenGL window, made on SDL's offscreen video driver: an EGL
// pbuffer on Mesa, so no display is needed. Its default framebuffer is the pbuffer itself, with
// the colour and depth bits the window layer chooses for the player, and plug-ins that bind
// framebuffer 0 draw into it as they would into the window.
//
//     HeadlessGL gl;
//     if (std::string error = gl.open(800, 600); !error.empty()) ...  // current on this thread
//     ... draw ...
//     gl.readFrame(bgra.data());  // width * height * 4 bytes, B G R A, rows from the bottom
#pragma once

#include <cstdint>
#include <string>

#include "platform/device_context.h"
#include "platform/gl_window.h"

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
    WindowHandle window_ = nullptr;
    GLContextHandle context_ = nullptr;
    DeviceContext dc_{};
    int width_ = 0, height_ = 0;
};
