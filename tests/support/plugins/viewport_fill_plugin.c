/* A plug-in for tests of where the picture lies on the screen. "clear" clears the whole colour
   buffer red and leaves the clear colour red, as a careless plug-in would, so that the player's
   own clear of the next frame is red too; anything else draws a green quad over exactly the
   viewport it is given, whatever the matrices. */
#include <GL/gl.h>
#include <string.h>

#include "green_rect.h"
#include "vantor2_plugin.h"

VANTOR2_EXPORT void VANTOR2_CALL ExecuteDLL(const char *text) {
    if (strncmp(text, "clear", 5) == 0) {
        glClearColor(1.0f, 0.0f, 0.0f, 1.0f);
        glClear(GL_COLOR_BUFFER_BIT);
        return;
    }
    draw_green_rect(1.0f);
}
