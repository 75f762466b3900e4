// gl_state.h: the OpenGL state the player's window starts with and keeps in step with its size.
//
//     ResizeViewport(800, 600);  // viewport, 45-degree perspective, model-view selected
//     InitGLState();             // black clear, depth test, smooth shading, buffers cleared
//
//     const ViewportRect picture = CentredViewport(1280, 720);  // {160, 0, 960, 720}
//     SetViewport(picture);                     // as ResizeViewport, at the area's origin
//     ClearOutsideViewport(picture, 1280, 720); // before each swap: the bars black again
//
// All but CentredViewport act on the OpenGL context current on the calling thread.
#pragma once

#include <cstdint>

// In window pixels, from the bottom left as glViewport takes them.
struct ViewportRect {
    int32_t x = 0, y = 0, width = 0, height = 0;
    bool operator==(const ViewportRect&) const = default;
};

// A height of 0 counts as 1 (the width stays, even at 0); near plane 1, far plane 1800.
void ResizeViewport(int32_t width, int32_t height);
void SetViewport(const ViewportRect& viewport);
void InitGLState();

// The largest 4:3 area centred in width x height; a wider screen gets bars left and right, a
// narrower one above and below. Whole pixels: the area's sides are rounded down, its origin too.
ViewportRect CentredViewport(int32_t width, int32_t height);
// Clears the colour of what lies outside `viewport` in a width x height window to black, leaving
// every state as it was.
void ClearOutsideViewport(const ViewportRect& viewport, int32_t width, int32_t height);
