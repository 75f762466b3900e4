/*
 * Sets the fixed-function OpenGL state that drawing starts from and fits the picture to the
 * window. ResizeViewport hands the whole window to SetViewport, while CentredViewport only
 * computes a 4:3 rectangle, which SetViewport and ClearOutsideViewport can then share. InitGLState
 * touches neither viewport nor matrices, so it does not replace a SetViewport call.
 */
#include "renderers/gl_state.h"

#include <GL/gl.h>
#include <GL/glu.h>

void ResizeViewport(int32_t width, int32_t height) { SetViewport({0, 0, width, height}); }

void SetViewport(const ViewportRect& viewport) {
    const int32_t width = viewport.width;
    // A zero height would make the aspect ratio below a division by zero.
    const int32_t height = viewport.height == 0 ? 1 : viewport.height;
    glViewport(viewport.x, viewport.y, width, height);
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    gluPerspective(45.0, static_cast<double>(width) / static_cast<double>(height), 1.0, 1800.0);
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
}

void InitGLState() {
    glClearColor(0, 0, 0, 0);
    glClearDepth(1.0);
    glClearStencil(0);
    glDepthFunc(GL_LESS);
    glEnable(GL_DEPTH_TEST);
    glHint(GL_PERSPECTIVE_CORRECTION_HINT, GL_NICEST);
    glShadeModel(GL_SMOOTH);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT | GL_STENCIL_BUFFER_BIT);
}

ViewportRect CentredViewport(int32_t width, int32_t height) {
    if (width <= 0 || height <= 0) return {0, 0, width < 0 ? 0 : width, height < 0 ? 0 : height};
    const int64_t w = width, h = height;
    ViewportRect r;
    // Cross-multiplied to avoid fractions, in 64 bits because three times a large width overflows
    // 32. For 1024 x 600, 3072 >= 2400 keeps the height and gives width 800 and x 112.
    if (w * 3 >= h * 4) {
        r.height = height;
        r.width = static_cast<int32_t>(h * 4 / 3);
    } else {
        r.width = width;
        r.height = static_cast<int32_t>(w * 3 / 4);
    }
    r.x = (width - r.width) / 2;
    r.y = (height - r.height) / 2;
    return r;
}

void ClearOutsideViewport(const ViewportRect& v, int32_t width, int32_t height) {
    if (width <= 0 || height <= 0) return;
    // Whatever a plug-in left: its clear colour, a scissor of its own, a colour mask.
    glPushAttrib(GL_COLOR_BUFFER_BIT | GL_SCISSOR_BIT);
    glEnable(GL_SCISSOR_TEST);
    glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
    glClearColor(0, 0, 0, 0);
    const auto clear = [](int32_t x, int32_t y, int32_t w, int32_t h) {
        // OpenGL rejects a negative scissor size and keeps the previous box, so the clear would
        // hit the wrong strip.
        if (w <= 0 || h <= 0) return;
        glScissor(x, y, w, h);
        glClear(GL_COLOR_BUFFER_BIT);
    };
    clear(0, 0, v.x, height);                                  // left
    clear(v.x + v.width, 0, width - v.x - v.width, height);    // right
    clear(v.x, 0, v.width, v.y);                               // below
    clear(v.x, v.y + v.height, v.width, height - v.y - v.height);  // above
    glPopAttrib();
}
