/* A plug-in for tests that, on every ExecuteDLL call, draws a green box over the middle half of
   the viewport, whatever the matrices: x and y from a quarter to three quarters of the viewport's
   width and height. A test that reads the screen back sees where the player's viewport lies. */
#include "green_rect.h"
#include "vantor2_plugin.h"

VANTOR2_EXPORT void VANTOR2_CALL ExecuteDLL(const char *text) {
    (void)text;
    draw_green_rect(0.5f);
}
