/*
 * Wraps immediate-mode OpenGL for text, boxes and presenting frames. The constructor builds the
 * font's display lists and the destructor frees them; in between, DrawText enters the overlay
 * through Begin2D, runs one list per byte and leaves through End2D. DrawBox instead draws under
 * the current matrices, which Translate, PushMatrix and PopMatrix adjust.
 */
#include "renderers/renderer_gl.h"

#include <GL/gl.h>
#include <cstring>

#include "renderers/bitmap_font.h"

// Windows' headers (which OpenGL's may bring in) define DrawText as a macro.
#undef DrawText

TRendererGL::TRendererGL(DeviceContext dc) : DC(dc) { BuildFont("System"); }

TRendererGL::~TRendererGL() { DeleteBitmapFont(FontBase); }

void TRendererGL::BuildFont(const char* faceName) { FontBase = BuildBitmapFont(faceName); }

void TRendererGL::ClearScreen() {
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT | GL_STENCIL_BUFFER_BIT);
    // Resets whichever matrix is selected, so model-view mode must be current, as SetViewport and
    // End2D leave it.
    glLoadIdentity();
}

void TRendererGL::DisableBlending() { glDisable(GL_BLEND); }
void TRendererGL::DisableTexturing() { glDisable(GL_TEXTURE_2D); }

void TRendererGL::Begin2D() {
    glMatrixMode(GL_PROJECTION);
    glPushMatrix();
    glLoadIdentity();
    glOrtho(0, 800, 600, 0, -1, 1);  // whatever the window's real size
    glMatrixMode(GL_MODELVIEW);
    glPushMatrix();
    glLoadIdentity();
}

// Needs a matching Begin2D. Each matrix mode has its own stack, so both are popped, model-view
// last so that it stays selected.
void TRendererGL::End2D() {
    glMatrixMode(GL_PROJECTION);
    glPopMatrix();
    glMatrixMode(GL_MODELVIEW);
    glPopMatrix();
}

void TRendererGL::DrawText(int32_t x, int32_t y, const char* text) {
    glColor3f(1, 1, 1);
    Begin2D();
    // The raster position captures the current colour and matrices at this call, so the white and
    // the overlay must be set before it.
    glRasterPos2f(static_cast<float>(x), static_cast<float>(y));
    glDisable(GL_TEXTURE_2D);
    // A font that got no lists has base 0, and list base 0 would make every byte b run list b:
    // lists that plug-ins create for themselves. Such a font draws nothing.
    if (FontBase != 0) {
        glPushAttrib(GL_LIST_BIT);
        glListBase(FontBase);
        // Bytes are read as unsigned, so 0xE9 runs list FontBase + 233.
        glCallLists(static_cast<GLsizei>(std::strlen(text)), GL_UNSIGNED_BYTE, text);
        glPopAttrib();
    }
    End2D();
}

void TRendererGL::DrawBox(float x, float y, float z) {
    struct Vertex { float s, t, x, y, z; };
    struct Face { float nx, ny, nz; Vertex v[4]; };
    // With positive half sizes the corners run counter-clockwise seen from outside, agreeing with
    // the normals. With z 0, as the loading bar passes, front and back coincide and the sides have
    // no area.
    const Face faces[6] = {
        {0, 0, 1, {{0, 0, -x, -y, z}, {1, 0, x, -y, z}, {1, 1, x, y, z}, {0, 1, -x, y, z}}},
        {0, 0, -1, {{1, 0, -x, -y, -z}, {1, 1, -x, y, -z}, {0, 1, x, y, -z}, {0, 0, x, -y, -z}}},
        {0, 1, 0, {{0, 0, -x, y, -z}, {0, 1, -x, y, z}, {1, 1, x, y, z}, {1, 0, x, y, -z}}},
        {0, -1, 0, {{1, 1, -x, -y, -z}, {0, 1, x, -y, -z}, {0, 0, x, -y, z}, {1, 0, -x, -y, z}}},
        {1, 0, 0, {{1, 0, x, -y, -z}, {1, 1, x, y, -z}, {0, 1, x, y, z}, {0, 0, x, -y, z}}},
        {-1, 0, 0, {{0, 0, -x, -y, -z}, {1, 0, -x, -y, z}, {1, 1, -x, y, z}, {0, 1, -x, y, -z}}},
    };
    glBegin(GL_QUADS);
    for (const Face& face : faces) {
        glNormal3f(face.nx, face.ny, face.nz);
        for (const Vertex& v : face.v) {
            glTexCoord2f(v.s, v.t);
            glVertex3f(v.x, v.y, v.z);
        }
    }
    glEnd();
}

void TRendererGL::Translate(float x, float y, float z) { glTranslatef(x, y, z); }
void TRendererGL::PushMatrix() { glPushMatrix(); }
void TRendererGL::PopMatrix() { glPopMatrix(); }

void TRendererGL::endFrame() {
    if (DC.swapBuffers) DC.swapBuffers(DC.window);
    glFlush();
}

void TRendererGL::Present() {
    glFlush();
    if (DC.swapBuffers) DC.swapBuffers(DC.window);
}
