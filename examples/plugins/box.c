/* box: a lit box that turns with the demo time.

       plugins/box.so size,speed,r,g,b,x,y,z

   A cube of half edge 'size' in colour r,g,b (0 to 1), centred at x,y,z of the scene's current
   matrix (the camera looks down -z, so z around -6 puts it in view), turning 'speed' degrees per
   second of demo time. One light shines from above, left and behind the eye. */
#include <GL/gl.h>

#include "common/plugin_args.h"
#include "common/plugin_tracks.h"
#include "vantor2_plugin.h"

/* What its lines take, for the inspector and the preview (docs/plugins.md). */
VANTOR2_DESCRIBE("args: size:number(0..], speed:number, r:number[0..1], g:number[0..1], b:number[0..1], "
                 "x:number, y:number, z:number\n")

static long demo_time_ms;

VANTOR2_EXPORT void VANTOR2_CALL AssignController(const char *text) { plugin_tracks_read(text); }

VANTOR2_EXPORT void VANTOR2_CALL setTimeDLL(const char *text) {
    long t;
    if (!plugin_read_int(text, &t)) return;
    demo_time_ms = t;
    plugin_tracks_time(t);
}

static void draw_cube(float s) {
    static const float normals[6][3] = {{0, 0, 1}, {0, 0, -1}, {0, 1, 0}, {0, -1, 0}, {1, 0, 0}, {-1, 0, 0}};
    /* Corners of each face, counter-clockwise seen from outside. */
    static const float corners[6][4][3] = {
        {{-1, -1, 1}, {1, -1, 1}, {1, 1, 1}, {-1, 1, 1}},
        {{1, -1, -1}, {-1, -1, -1}, {-1, 1, -1}, {1, 1, -1}},
        {{-1, 1, 1}, {1, 1, 1}, {1, 1, -1}, {-1, 1, -1}},
        {{-1, -1, -1}, {1, -1, -1}, {1, -1, 1}, {-1, -1, 1}},
        {{1, -1, 1}, {1, -1, -1}, {1, 1, -1}, {1, 1, 1}},
        {{-1, -1, -1}, {-1, -1, 1}, {-1, 1, 1}, {-1, 1, -1}},
    };
    glBegin(GL_QUADS);
    for (int f = 0; f < 6; ++f) {
        glNormal3fv(normals[f]);
        for (int k = 0; k < 4; ++k)
            glVertex3f(s * corners[f][k][0], s * corners[f][k][1], s * corners[f][k][2]);
    }
    glEnd();
}

VANTOR2_EXPORT void VANTOR2_CALL ExecuteDLL(const char *text) {
    PluginArgs a;
    float v[8];
    if (!plugin_args_parse(&a, text) || a.count != 8 || !plugin_args_floats(&a, 0, v, 8)) return;
    if (v[0] <= 0) return;

    glPushAttrib(GL_ENABLE_BIT | GL_LIGHTING_BIT | GL_CURRENT_BIT);
    glDisable(GL_TEXTURE_2D);
    glDisable(GL_BLEND);
    glEnable(GL_LIGHTING);
    glEnable(GL_LIGHT0);
    glEnable(GL_COLOR_MATERIAL);
    glColorMaterial(GL_FRONT_AND_BACK, GL_AMBIENT_AND_DIFFUSE);

    /* The light is placed in eye space, so it stays put while the box turns. */
    static const float light_pos[4] = {-2, 3, 4, 0};
    static const float light_diffuse[4] = {1, 1, 1, 1};
    static const float ambient[4] = {0.25f, 0.25f, 0.3f, 1};
    glPushMatrix();
    glLoadIdentity();
    glLightfv(GL_LIGHT0, GL_POSITION, light_pos);
    glPopMatrix();
    glLightfv(GL_LIGHT0, GL_DIFFUSE, light_diffuse);
    glLightModelfv(GL_LIGHT_MODEL_AMBIENT, ambient);

    float angle = v[1] * (float)(demo_time_ms % 3600000) / 1000.0f;
    glPushMatrix();
    glTranslatef(v[5], v[6], v[7]);
    glRotatef(angle, 0, 1, 0);
    glRotatef(angle * 0.6f, 1, 0, 0.3f);
    glColor3f(v[2], v[3], v[4]);
    draw_cube(v[0]);
    glPopMatrix();
    glPopAttrib();
}
