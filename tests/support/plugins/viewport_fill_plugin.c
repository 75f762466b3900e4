/* A plug-in for tests of where the picture lies on the screen. "clear" clears the whole colour
   buffer red and leaves the clear colour red, as a careless plug-in would, so that the player's
   own clear of the next frame is red too; anything else draws a green quad over exactly the
   viewport it is given, whatever the matrices. */
#include <GL/gl.h>
#include <string.h>

#include "vantor2_plugin.h"

VANTOR2_EXPORT void VANTOR2_CALL ExecuteDLL(const char *text) {
    if (strncmp(text, "clear", 5) == 0) {
        glClearColor(1.0f, 0.0f, 0.0f, 1.0f);
        glClear(GL_COLOR_BUFFER_BIT);
        return;
    }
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
    glRectf(-1.0f, -1.0f, 1.0f, 1.0f);
    glPopMatrix();
    glMatrixMode(GL_PROJECTION);
    glPopMatrix();
    glMatrixMode(GL_MODELVIEW);
    glPopAttrib();
}
