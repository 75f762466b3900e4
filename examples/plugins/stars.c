/* stars: a field of stars flying towards the viewer.

       plugins/stars.so count,speed,size,r,g,b

   'count' stars (1 to 4000) of 'size' pixels in colour r,g,b, coming closer at 'speed' units
   per second of demo time; far stars are dim, near ones bright. The field is the same on every
   run. It writes no depth, so it belongs behind the rest of a scene. */
#include <GL/gl.h>
#include <math.h>

#include "common/plugin_args.h"
#include "common/plugin_tracks.h"
#include "vantor2_plugin.h"

/* What its lines take, for the inspector and the preview (docs/plugins.md). */
VANTOR2_DESCRIBE("args: count:number[1..4000], speed:number, size:number(0..], r:number[0..1], g:number[0..1], "
                 "b:number[0..1]\n")

#define FIELD_DEPTH 100.0f

static long demo_time_ms;

VANTOR2_EXPORT void VANTOR2_CALL AssignController(const char *text) { plugin_tracks_read(text); }

VANTOR2_EXPORT void VANTOR2_CALL setTimeDLL(const char *text) {
    long t;
    if (!plugin_read_int(text, &t)) return;
    demo_time_ms = t;
    plugin_tracks_time(t);
}

/* A small fixed generator, so the field does not depend on the C library's rand(). */
static float next_unit(unsigned *state) {
    *state = *state * 1664525u + 1013904223u;
    return (float)(*state >> 8) / 16777216.0f;
}

VANTOR2_EXPORT void VANTOR2_CALL ExecuteDLL(const char *text) {
    PluginArgs a;
    float v[6];
    if (!plugin_args_parse(&a, text) || a.count != 6 || !plugin_args_floats(&a, 0, v, 6)) return;
    int count = (int)v[0];
    if (count < 1 || count > 4000 || v[2] <= 0) return;

    float travel = v[1] * (float)(demo_time_ms % 3600000) / 1000.0f;
    glPushAttrib(GL_ENABLE_BIT | GL_DEPTH_BUFFER_BIT | GL_POINT_BIT | GL_CURRENT_BIT);
    glDisable(GL_LIGHTING);
    glDisable(GL_TEXTURE_2D);
    glDisable(GL_BLEND);
    glDepthMask(GL_FALSE);
    glPointSize(v[2]);
    glBegin(GL_POINTS);
    unsigned state = 12345u;
    for (int i = 0; i < count; ++i) {
        float x = (next_unit(&state) - 0.5f) * 80.0f;
        float y = (next_unit(&state) - 0.5f) * 60.0f;
        float depth = fmodf(next_unit(&state) * FIELD_DEPTH + travel, FIELD_DEPTH);
        if (depth < 0) depth += FIELD_DEPTH;
        float z = -FIELD_DEPTH - 1.0f + depth; /* from -101 (far) up to -1 (near) */
        float light = depth / FIELD_DEPTH;
        glColor3f(v[3] * light, v[4] * light, v[5] * light);
        glVertex3f(x, y, z);
    }
    glEnd();
    glPopAttrib();
}
