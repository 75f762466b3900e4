/*
 * Sets the projection for a window size and the fixed starting state for depth, clearing and
 * shading.
 */
#include "renderers/gl_state.h"

#include <GL/gl.h>
#include <GL/glu.h>


void ResizeViewport(int32_t width, int32_t height) {
    if (height == 0) height = 1;
    glViewport(0, 0, width, height);
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    gluPerspective(45.0, static_cast<double>(width) / static_cast<double>(height), 1.0, 1800.0);
    // Model-view stays selected because later glLoadIdentity calls, such as ClearScreen's, reset
    // whichever matrix is current.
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
