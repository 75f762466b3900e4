/*
 * Maps an 800 by 600 drawing space onto the current viewport and draws flat rectangles in it. The
 * calls go overlay_begin, drawing, overlay_end, since the pops of the last undo the pushes of the
 * first.
 */
#include "overlay.h"

#include <GL/gl.h>

OverlayArea overlay_area(void) {
    GLint v[4] = {0, 0, 800, 600};
    glGetIntegerv(GL_VIEWPORT, v);
    OverlayArea a = {0, 0, 800, 600};
    /* A viewport without width or height keeps the 4:3 area, and the divisions below never see a
       zero. */
    if (v[2] <= 0 || v[3] <= 0) return a;
    /* Integer products first: an exact 4:3 viewport gives exactly 0..800 x 0..600. */
    double w = v[2], h = v[3];
    if (w * 3 > h * 4) {
        double half = 300.0 * w / h;
        a.left = (float)(400.0 - half);
        a.right = (float)(400.0 + half);
    } else if (w * 3 < h * 4) {
        /* A 600 by 600 viewport gives half = 400, so y runs from -100 to 700. */
        double half = 400.0 * h / w;
        a.top = (float)(300.0 - half);
        a.bottom = (float)(300.0 + half);
    }
    return a;
}

void overlay_begin(unsigned also_save) {
    OverlayArea a = overlay_area();
    glPushAttrib(GL_ENABLE_BIT | GL_DEPTH_BUFFER_BIT | GL_TRANSFORM_BIT | also_save);
    glDisable(GL_BLEND);
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_LIGHTING);
    glDisable(GL_TEXTURE_2D);
    glDisable(GL_CULL_FACE);
    glDepthMask(GL_FALSE);
    glMatrixMode(GL_PROJECTION);
    glPushMatrix();
    glLoadIdentity();
    /* Bottom is passed before top, so y grows downwards. */
    glOrtho(a.left, a.right, a.bottom, a.top, -1, 1);
    glMatrixMode(GL_MODELVIEW);
    glPushMatrix();
    glLoadIdentity();
}

void overlay_end(void) {
    glMatrixMode(GL_PROJECTION);
    glPopMatrix();
    glMatrixMode(GL_MODELVIEW);
    glPopMatrix();
    glPopAttrib(); /* also restores the matrix mode the caller had */
}

void overlay_rect(float x, float y, float w, float h) {
    glBegin(GL_QUADS);
    glVertex2f(x, y);
    glVertex2f(x + w, y);
    glVertex2f(x + w, y + h);
    glVertex2f(x, y + h);
    glEnd();
}

void overlay_fill(void) {
    OverlayArea a = overlay_area();
    overlay_rect(a.left, a.top, a.right - a.left, a.bottom - a.top);
}
