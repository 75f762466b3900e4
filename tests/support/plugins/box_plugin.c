/* A plug-in for tests that, on every ExecuteDLL call, draws a green box over the middle half of
   the viewport, whatever the matrices: x and y from a quarter to three quarters of the viewport's
   width and height. A test that reads the screen back sees where the player's viewport lies. */
#include <GL/gl.h>

#include "vantor2_plugin.h"

VANTOR2_EXPORT void VANTOR2_CALL ExecuteDLL(const char *text) {
    (void)text;
    glPushAttrib(GL_ENABLE_BIT | GL_CURRENT_BIT);
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_LIGHTING);
    glDisable(GL_TEXTURE_2D);
    glDisable(GL_BLEND);
    glDisable(GL_FOG);
    glDisable(GL_CULL_FACE);
    glMatrixMode(GL_PROJECTION);
    glPushMatrix();
    glLoadIdentity();
    glMatrixMode(GL_MODELVIEW);
    glPushMatrix();
    glLoadIdentity();
    glColor3f(0.0f, 1.0f, 0.0f);
    glRectf(-0.5f, -0.5f, 0.5f, 0.5f);
    glPopMatrix();
    glMatrixMode(GL_PROJECTION);
    glPopMatrix();
    glMatrixMode(GL_MODELVIEW);
    glPopAttrib();
}
