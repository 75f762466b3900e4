/* A plug-in for tests that draws the same still picture on every ExecuteDLL call, whatever the
   time, through the projection the player set (it is never reset here). It uses what could come
   out differently on two kinds of surface: a smooth-shaded background, quads that cut through
   each other (two of them nearly flush, where the depth buffer's precision decides which shows),
   a lit sphere with a specular highlight cut by one of them, blending by source and by
   destination alpha, and one-pixel lines and points. A test that compares two renderings of the
   demo pixel for pixel sees such differences. */
#include <GL/gl.h>
#include <GL/glu.h>

#include "vantor2_plugin.h"

static GLUquadric *sphere;

static void vertex(const GLfloat rgba[4], GLfloat x, GLfloat y, GLfloat z) {
    glColor4fv(rgba);
    glVertex3f(x, y, z);
}

static void background(void) {
    /* Its alpha stays in the colour buffer for the last pane. */
    static const GLfloat corners[4][4] = {{0.1f, 0.0f, 0.4f, 1}, {0.6f, 0.1f, 0.2f, 0.2f}, {0.9f, 0.8f, 0.3f, 0.5f},
                                          {0.0f, 0.5f, 0.5f, 0.9f}};
    glBegin(GL_QUADS);
    vertex(corners[0], -6, -4.5f, -10);
    vertex(corners[1], 6, -4.5f, -10);
    vertex(corners[2], 6, 4.5f, -10);
    vertex(corners[3], -6, 4.5f, -10);
    glEnd();
}

/* Tilted opposite ways about the vertical axis, so they cross along a slanted line. */
static void crossing_quads(void) {
    static const GLfloat a[2][4] = {{0.9f, 0.2f, 0.1f, 1}, {0.2f, 0.9f, 0.2f, 1}};
    static const GLfloat b[2][4] = {{0.1f, 0.3f, 0.9f, 1}, {0.9f, 0.9f, 0.9f, 1}};
    glBegin(GL_QUADS);
    vertex(a[0], -2.2f, -2.2f, -7.1f);
    vertex(a[1], 1.8f, -2.0f, -4.9f);
    vertex(a[1], 1.8f, 0.3f, -5.3f);
    vertex(a[0], -2.2f, 0.1f, -7.0f);
    vertex(b[0], -2.0f, -1.8f, -5.0f);
    vertex(b[1], 2.1f, -2.1f, -7.2f);
    vertex(b[1], 2.0f, 0.6f, -6.8f);
    vertex(b[0], -2.1f, 0.2f, -5.2f);
    glEnd();
}

/* Nearly in one plane, a whole depth-buffer step or less apart over a band around their crossing:
   which one shows there depends on the depth buffer's precision. */
static void nearly_flush_quads(void) {
    static const GLfloat a[2][4] = {{0.8f, 0.3f, 0.6f, 1}, {0.3f, 0.2f, 0.7f, 1}};
    static const GLfloat b[2][4] = {{0.9f, 0.9f, 0.5f, 1}, {0.5f, 0.8f, 0.9f, 1}};
    glBegin(GL_QUADS);
    vertex(a[0], 0.0f, 2.8f, -9.0f);
    vertex(a[1], 2.6f, 2.8f, -9.0f);
    vertex(a[1], 2.6f, 3.8f, -9.0f);
    vertex(a[0], 0.0f, 3.8f, -9.0f);
    vertex(b[0], 0.0f, 2.8f, -9.0001f);
    vertex(b[1], 2.6f, 2.8f, -8.9999f);
    vertex(b[1], 2.6f, 3.8f, -8.9999f);
    vertex(b[0], 0.0f, 3.8f, -9.0001f);
    glEnd();
}

static void lit_sphere(void) {
    static const GLfloat light_at[4] = {3, 4, 2, 1}, white[4] = {1, 1, 1, 1}, dim[4] = {0.15f, 0.15f, 0.2f, 1};
    static const GLfloat orange[4] = {1.0f, 0.55f, 0.1f, 1};
    glEnable(GL_LIGHTING);
    glEnable(GL_LIGHT0);
    glLightfv(GL_LIGHT0, GL_POSITION, light_at);  /* in eye space: the model-view is the player's identity */
    glLightfv(GL_LIGHT0, GL_DIFFUSE, white);
    glLightfv(GL_LIGHT0, GL_SPECULAR, white);
    glLightModelfv(GL_LIGHT_MODEL_AMBIENT, dim);
    glEnable(GL_COLOR_MATERIAL);
    glColorMaterial(GL_FRONT, GL_AMBIENT_AND_DIFFUSE);
    glMaterialfv(GL_FRONT, GL_SPECULAR, white);
    glMaterialf(GL_FRONT, GL_SHININESS, 40);
    glColor4fv(orange);
    if (!sphere) sphere = gluNewQuadric();
    gluQuadricNormals(sphere, GLU_SMOOTH);
    glPushMatrix();
    glTranslatef(1.0f, -0.3f, -6.0f);
    glRotatef(30, 1, 0.5f, 0);
    gluSphere(sphere, 1.1, 32, 20);
    glPopMatrix();
    glDisable(GL_LIGHTING);
}

/* Over the sphere, the quads and the background: one pane mixed by its alpha, one added, and one
   weighed by the alpha already in the colour buffer. */
static void panes(void) {
    static const GLfloat glass[4] = {0.3f, 0.9f, 1.0f, 0.45f}, glow[4] = {0.3f, 0.1f, 0.25f, 1},
                         haze[4] = {0.5f, 0.45f, 0.3f, 1};
    glEnable(GL_BLEND);
    glDepthMask(GL_FALSE);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    glBegin(GL_TRIANGLES);
    vertex(glass, -0.5f, -1.5f, -4.5f);
    vertex(glass, 1.8f, 0.2f, -4.5f);
    vertex(glass, -1.0f, 1.4f, -4.5f);
    glEnd();
    glBlendFunc(GL_ONE, GL_ONE);
    glPushMatrix();
    glTranslatef(-1.2f, 1.0f, -5.0f);
    glColor4fv(glow);
    glRectf(-1.0f, -0.5f, 1.0f, 0.5f);
    glPopMatrix();
    glBlendFunc(GL_ONE_MINUS_DST_ALPHA, GL_ONE);
    glBegin(GL_QUADS);
    vertex(haze, 0.4f, -2.1f, -4.8f);
    vertex(haze, 2.8f, -2.1f, -4.8f);
    vertex(haze, 2.8f, -0.9f, -4.8f);
    vertex(haze, 0.4f, -0.9f, -4.8f);
    glEnd();
    glDepthMask(GL_TRUE);
    glDisable(GL_BLEND);
}

/* A fan of one-pixel lines and a grid of single points, a few pixels apart. */
static void fine_detail(void) {
    static const GLfloat line[4] = {1, 1, 0.6f, 1}, dot[4] = {0.8f, 1, 1, 1};
    glLineWidth(1);
    glPointSize(1);
    glBegin(GL_LINES);
    for (int i = 0; i < 24; ++i) {
        const float x = -2.8f + 0.9f * (float)(i % 7) / 6, y = 1.2f + 0.9f * (float)(i / 7) / 3;
        vertex(line, -2.3f, 1.6f, -5);
        glVertex3f(x, y + (i % 2 ? 0.05f : -0.05f), -5);
    }
    glEnd();
    glBegin(GL_POINTS);
    for (int i = 0; i < 12; ++i)
        for (int j = 0; j < 8; ++j) vertex(dot, 1.6f + 0.07f * (float)i, 1.0f + 0.09f * (float)j, -5);
    glEnd();
}

VANTOR2_EXPORT void VANTOR2_CALL ExecuteDLL(const char *text) {
    (void)text;
    glPushAttrib(GL_ALL_ATTRIB_BITS);
    glMatrixMode(GL_MODELVIEW);
    glPushMatrix();
    glDisable(GL_TEXTURE_2D);
    glDisable(GL_CULL_FACE);
    background();
    crossing_quads();
    nearly_flush_quads();
    lit_sphere();
    panes();
    fine_detail();
    glPopMatrix();
    glPopAttrib();
}
