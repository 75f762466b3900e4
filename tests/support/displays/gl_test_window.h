// gl_test_window.h: a real OpenGL context for tests that read pixels back.
//
//     GLTestWindow gl;                       // a hidden 800 x 600 window, its context current
//     ASSERT_TRUE(gl.ok()) << gl.error();
//     renderer.DrawText(10, 50, "FPS: 60");
//     Image frame = gl.capture();            // the back buffer, row 0 at the top
//     EXPECT_EQ(frame.at(12, 45), kWhite);
//
// It opens the window through the player's own window layer (needs a display, or
// SDL_VIDEODRIVER=offscreen) and closes it again when the test ends.
#pragma once

#include <cstdint>
#include <ostream>
#include <string>
#include <vector>

#include "platform/window/gl_window.h"

struct Rgb {
    uint8_t r = 0, g = 0, b = 0;
    bool operator==(const Rgb&) const = default;
};
std::ostream& operator<<(std::ostream& out, const Rgb& c);

inline constexpr Rgb kBlack{0, 0, 0};
inline constexpr Rgb kWhite{255, 255, 255};

struct Box {
    int left = 0, top = 0, right = -1, bottom = -1;  // inclusive; empty when right < left
    bool empty() const { return right < left; }
    int width() const { return right - left + 1; }
    int height() const { return bottom - top + 1; }
};

struct Image {
    int width = 0, height = 0;
    std::vector<Rgb> pixels;  // row 0 is the top row
    Rgb at(int x, int y) const { return pixels[static_cast<size_t>(y) * width + x]; }
    // The smallest box around every pixel of the given colour inside the area.
    Box boundsOf(Rgb colour, Box area) const;
    Box boundsOf(Rgb colour) const { return boundsOf(colour, {0, 0, width - 1, height - 1}); }
    int count(Rgb colour, Box area) const;
    bool operator==(const Image&) const = default;
};

class GLTestWindow {
public:
    // `tick` is what the window layer's timer reads (platform/gl_window.h).
    explicit GLTestWindow(int width = 800, int height = 600, MillisecondTick tick = {});
    ~GLTestWindow();
    GLTestWindow(const GLTestWindow&) = delete;
    GLTestWindow& operator=(const GLTestWindow&) = delete;

    bool ok() const { return context_ != nullptr; }
    const std::string& error() const { return error_; }
    WindowHandle window() const { return window_; }
    DeviceContext deviceContext() const { return GetDeviceContext(window_); }

    Image capture(bool front = false) const;  // the whole drawable, back buffer unless asked

private:
    WindowHandle window_ = nullptr;
    GLContextHandle context_ = nullptr;
    int width_, height_;
    std::string error_;
};
