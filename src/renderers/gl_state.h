// gl_state.h: the OpenGL state the player's window starts with and keeps in step with its size.
//
//     ResizeViewport(800, 600);  // viewport, 45-degree perspective, model-view selected
//     InitGLState();             // black clear, depth test, smooth shading, buffers cleared
//
// All act on the OpenGL context current on the calling thread.
#pragma once

#include <cstdint>

// A height of 0 counts as 1 (the width stays, even at 0); near plane 1, far plane 1800.
void ResizeViewport(int32_t width, int32_t height);
void InitGLState();
