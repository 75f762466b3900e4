/*
 * Opens a window with a current OpenGL context, then turns what was drawn into an Image whose
 * pixels can be searched and counted. The constructor goes through window class, window, pixel
 * format and context in that order, and stops at the first failure with the reason in the error
 * text. Capturing reads the current context, so it needs a successful construction first.
 */
#include "tests/support/displays/gl_test_window.h"

#include <GL/gl.h>
#include <SDL2/SDL.h>
#include <algorithm>

std::ostream& operator<<(std::ostream& out, const Rgb& c) {
    return out << "rgb(" << int(c.r) << ", " << int(c.g) << ", " << int(c.b) << ")";
}

Box Image::boundsOf(Rgb colour, Box area) const {
    // Starts inside out, so the first match sets all four edges. For columns 0 to 9, left starts
    // at 10 and right at -1; with no match right stays below left.
    Box box{area.right + 1, area.bottom + 1, area.left - 1, area.top - 1};
    for (int y = area.top; y <= area.bottom; ++y) {
        for (int x = area.left; x <= area.right; ++x) {
            if (!(at(x, y) == colour)) continue;
            box.left = std::min(box.left, x);
            box.right = std::max(box.right, x);
            box.top = std::min(box.top, y);
            box.bottom = std::max(box.bottom, y);
        }
    }
    if (box.right < box.left) return Box{};
    return box;
}

int Image::count(Rgb colour, Box area) const {
    int n = 0;
    for (int y = area.top; y <= area.bottom; ++y)
        for (int x = area.left; x <= area.right; ++x) n += at(x, y) == colour;
    return n;
}

GLTestWindow::GLTestWindow(int width, int height, MillisecondTick tick) : width_(width), height_(height) {
    if (!RegisterWindowClass(nullptr, tick)) {
        error_ = std::string("no video: ") + SDL_GetError();
        return;
    }
    window_ = CreateGLWindow("gl test", width, height, false);
    if (!window_ || !SetPixelFormat(window_)) {
        error_ = std::string("no OpenGL window (driver ") + (SDL_GetCurrentVideoDriver() ? SDL_GetCurrentVideoDriver() : "none") + "): " + SDL_GetError();
        return;
    }
    GLContextHandle context = CreateGLContext(window_);
    if (!context || !MakeGLContextCurrent(window_, context)) {
        DeleteGLContext(context);
        error_ = std::string("no OpenGL context: ") + SDL_GetError();
        return;
    }
    // Stored only once the context is current, so ok() is true only when every step has succeeded.
    context_ = context;
    glViewport(0, 0, width, height);
}

GLTestWindow::~GLTestWindow() {
    MakeGLContextCurrent(window_, nullptr);
    DeleteGLContext(context_);
    DestroyGLWindow(window_);
    UnregisterWindowClass();
}

Image GLTestWindow::capture(bool front) const {
    Image image{width_, height_, std::vector<Rgb>(static_cast<size_t>(width_) * height_)};
    std::vector<uint8_t> rows(static_cast<size_t>(width_) * height_ * 3);
    glFinish();
    glReadBuffer(front ? GL_FRONT : GL_BACK);
    // Rows must come without padding: the default alignment of 4 would stretch a 5 pixel row from
    // 15 to 16 bytes and overrun the buffer.
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, width_, height_, GL_RGB, GL_UNSIGNED_BYTE, rows.data());
    for (int y = 0; y < height_; ++y) {
        // OpenGL hands over the bottom row first: with height 600, y 0 takes row 599.
        const uint8_t* row = &rows[static_cast<size_t>(height_ - 1 - y) * width_ * 3];
        for (int x = 0; x < width_; ++x)
            image.pixels[static_cast<size_t>(y) * width_ + x] = {row[3 * x], row[3 * x + 1], row[3 * x + 2]};
    }
    return image;
}
