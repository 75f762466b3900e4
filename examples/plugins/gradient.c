/* gradient: a background that fills the viewport with a vertical colour gradient.

       plugins/gradient.so r1,g1,b1,r2,g2,b2

   Top colour r1,g1,b1 to bottom colour r2,g2,b2, components from 0 to 1. Put it in the first
   layer of a scene: it writes no depth, so whatever the scene draws later lies in front. */
#include <GL/gl.h>

#include "common/overlay.h"
#include "common/plugin_args.h"
#include "common/plugin_tracks.h"
#include "vantor2_plugin.h"

/* What its lines take, for the inspector and the preview (docs/plugins.md). */
VANTOR2_DESCRIBE("args: r1:number[0..1], g1:number[0..1], b1:number[0..1], r2:number[0..1], g2:number[0..1], "
                 "b2:number[0..1]\n")

VANTOR2_EXPORT void VANTOR2_CALL setTimeDLL(const char *text) {
    long t;
    if (plugin_read_int(text, &t)) plugin_tracks_time(t);
}

VANTOR2_EXPORT void VANTOR2_CALL AssignController(const char *text) { plugin_tracks_read(text); }

VANTOR2_EXPORT void VANTOR2_CALL ExecuteDLL(const char *text) {
    PluginArgs a;
    float c[6];
    if (!plugin_args_parse(&a, text) || a.count != 6 || !plugin_args_floats(&a, 0, c, 6)) return;

    /* Over everything the viewport shows; the colours run from the picture's top to its bottom
       and stay at the end colours above and below it. */
    OverlayArea area = overlay_area();
    overlay_begin(GL_CURRENT_BIT);
    glBegin(GL_QUADS);
    if (area.top < 0) {
        glColor3f(c[0], c[1], c[2]);
        glVertex2f(area.left, area.top);
        glVertex2f(area.right, area.top);
        glVertex2f(area.right, 0);
        glVertex2f(area.left, 0);
    }
    glColor3f(c[0], c[1], c[2]);
    glVertex2f(area.left, 0);
    glVertex2f(area.right, 0);
    glColor3f(c[3], c[4], c[5]);
    glVertex2f(area.right, 600);
    glVertex2f(area.left, 600);
    if (area.bottom > 600) {
        glVertex2f(area.left, 600);
        glVertex2f(area.right, 600);
        glVertex2f(area.right, area.bottom);
        glVertex2f(area.left, area.bottom);
    }
    glEnd();
    overlay_end();
}
