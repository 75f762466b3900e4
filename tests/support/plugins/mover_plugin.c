/* A plug-in for tests that changes the OpenGL model-view matrix: each ExecuteDLL call moves it
   one unit along x and then records, like the recorder plug-in, the text it received followed
   by " x=" and the matrix's x translation:

       mover.so TAB ExecuteDLL TAB 1,0,0 x=2 LF

   So a test sees which matrix every command of a frame found, and can tell whether the player
   saved and restored the matrix around each scene. */
#include <GL/gl.h>
#include <stdio.h>

#include "vantor2_plugin.h"

VANTOR2_EXPORT void VANTOR2_CALL ExecuteDLL(const char *text) {
    GLfloat m[16];
    glTranslatef(1.0f, 0.0f, 0.0f);
    glGetFloatv(GL_MODELVIEW_MATRIX, m);
    FILE *f = fopen("plugin_calls.txt", "a");
    if (f) {
        fprintf(f, "mover.so\tExecuteDLL\t%s x=%d\n", text, (int)m[12]);
        fclose(f);
    }
}
