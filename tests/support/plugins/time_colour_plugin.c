/* A plug-in for tests that paints the whole viewport in a colour made from the demo time it was
   last sent (setTimeDLL): red = (time / 10) mod 256, blue = 50, and green 100 when painted
   directly ("fill") or 200 when painted through a framebuffer object of its own ("fbo"): the
   colour is cleared into a 16x16 texture attached to that framebuffer, framebuffer 0 is bound
   again and the texture is drawn over the viewport. A test that reads frames back knows the
   colour of every pixel for every time. */
#define GL_GLEXT_PROTOTYPES
#include <GL/gl.h>
#include <GL/glext.h>
#include <stdlib.h>
#include <string.h>

#include "vantor2_plugin.h"

static long time_ms;
static GLuint framebuffer, texture;

VANTOR2_EXPORT void VANTOR2_CALL setTimeDLL(const char *text) { time_ms = strtol(text, NULL, 10); }

static void colour(GLubyte *rgb, int green) {
    rgb[0] = (GLubyte)((time_ms / 10) % 256);
    rgb[1] = (GLubyte)green;
    rgb[2] = 50;
}

static void paint_viewport(void) {
    glMatrixMode(GL_PROJECTION);
    glPushMatrix();
    glLoadIdentity();
    glMatrixMode(GL_MODELVIEW);
    glPushMatrix();
    glLoadIdentity();
    glBegin(GL_QUADS);
    glTexCoord2f(0, 0), glVertex2f(-1, -1);
    glTexCoord2f(1, 0), glVertex2f(1, -1);
    glTexCoord2f(1, 1), glVertex2f(1, 1);
    glTexCoord2f(0, 1), glVertex2f(-1, 1);
    glEnd();
    glPopMatrix();
    glMatrixMode(GL_PROJECTION);
    glPopMatrix();
    glMatrixMode(GL_MODELVIEW);
}

static void paint_through_framebuffer(const GLubyte *rgb) {
    if (!framebuffer) {
        glGenTextures(1, &texture);
        glBindTexture(GL_TEXTURE_2D, texture);
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, 16, 16, 0, GL_RGBA, GL_UNSIGNED_BYTE, NULL);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
        glGenFramebuffers(1, &framebuffer);
        glBindFramebuffer(GL_FRAMEBUFFER, framebuffer);
        glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, texture, 0);
    }
    GLint viewport[4];
    glGetIntegerv(GL_VIEWPORT, viewport);
    glBindFramebuffer(GL_FRAMEBUFFER, framebuffer);
    glViewport(0, 0, 16, 16);
    glClearColor(rgb[0] / 255.0f, rgb[1] / 255.0f, rgb[2] / 255.0f, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT);
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    glViewport(viewport[0], viewport[1], viewport[2], viewport[3]);
    glEnable(GL_TEXTURE_2D);
    glBindTexture(GL_TEXTURE_2D, texture);
    glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_REPLACE);
    paint_viewport();
}

VANTOR2_EXPORT void VANTOR2_CALL ExecuteDLL(const char *text) {
    const int through_framebuffer = strncmp(text, "fbo", 3) == 0;
    GLubyte rgb[3];
    colour(rgb, through_framebuffer ? 200 : 100);
    glPushAttrib(GL_ENABLE_BIT | GL_CURRENT_BIT | GL_COLOR_BUFFER_BIT | GL_TEXTURE_BIT | GL_VIEWPORT_BIT);
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_LIGHTING);
    glDisable(GL_BLEND);
    glDisable(GL_TEXTURE_2D);
    if (through_framebuffer) {
        paint_through_framebuffer(rgb);
    } else {
        glColor3ub(rgb[0], rgb[1], rgb[2]);
        paint_viewport();
    }
    glPopAttrib();
}
