/*
 * Builds a hidden 800x600 OpenGL window with fixed starting state, and reads back both its pixels
 * and its state so that tests can compare them. The constructor throws when SDL, the window or the
 * context fails, so a finished object has a context. A scene is drawn between beginScene and
 * endScene, then the frame is read from the back buffer without a swap.
 */
#include "tests/support/displays/player_gl.h"

#include <GL/gl.h>
#include <GL/glu.h>
#include <SDL.h>

#include <algorithm>
#include <stdexcept>
#include <string>

std::ostream& operator<<(std::ostream& out, const Rgb& c) {
    return out << '(' << int(c.r) << ',' << int(c.g) << ',' << int(c.b) << ')';
}

int Picture::countDifferentFrom(Rgb background) const {
    int n = 0;
    for (const Rgb& p : pixels) n += !(p == background);
    return n;
}

std::ostream& operator<<(std::ostream& out, const GlState& s) {
    out << "enabled";
    for (int e : s.enabled) out << ' ' << e;
    out << " mode " << s.matrixMode << " depths " << s.modelviewDepth << '/' << s.projectionDepth << '/'
        << s.attribDepth << " colour " << s.color[0] << ',' << s.color[1] << ',' << s.color[2] << ','
        << s.color[3] << " depthMask " << s.depthMask << " blend " << s.blendSrc << '/' << s.blendDst
        << " depthFunc " << s.depthFunc << " point " << s.pointSize << " error " << s.error << " mv";
    for (float f : s.modelview) out << ' ' << f;
    return out;
}

PlayerGl::PlayerGl() {
    if (SDL_Init(SDL_INIT_VIDEO) != 0) throw std::runtime_error(std::string("SDL_Init: ") + SDL_GetError());
    // SDL uses these attributes when it creates the window and context, so they must be set before
    // both.
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
    SDL_GL_SetAttribute(SDL_GL_RED_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_GREEN_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_BLUE_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_ALPHA_SIZE, 8);  // as the player asks: what plug-ins leave in alpha can be read
    window_ = SDL_CreateWindow("plug-in test", 0, 0, 800, 600, SDL_WINDOW_OPENGL | SDL_WINDOW_HIDDEN);
    if (!window_) throw std::runtime_error(std::string("SDL_CreateWindow: ") + SDL_GetError());
    context_ = SDL_GL_CreateContext(static_cast<SDL_Window*>(window_));
    if (!context_) throw std::runtime_error(std::string("SDL_GL_CreateContext: ") + SDL_GetError());

    glViewport(0, 0, 800, 600);
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    gluPerspective(45.0, 800.0 / 600.0, 1.0, 1800.0);
    // Left as the current matrix mode, because beginScene and endScene work on whichever stack is
    // current.
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
    glClearColor(0.5f, 0.5f, 0.5f, 1.0f);
    glClearDepth(1.0);
    glDepthFunc(GL_LESS);
    glEnable(GL_DEPTH_TEST);
    glShadeModel(GL_SMOOTH);
}

PlayerGl::~PlayerGl() {
    if (context_) SDL_GL_DeleteContext(static_cast<SDL_GLContext>(context_));
    if (window_) SDL_DestroyWindow(static_cast<SDL_Window*>(window_));
    // SDL counts the users of its video subsystem, so this gives back only the use the constructor
    // took.
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

void PlayerGl::beginScene() {
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT | GL_STENCIL_BUFFER_BIT);
    glLoadIdentity();
    // Keeps an identity matrix beneath the one the scene changes. endScene pops back to it, so the
    // two calls must be paired or the stack grows with each frame.
    glPushMatrix();
}

void PlayerGl::endScene() { glPopMatrix(); }

Picture PlayerGl::readFrame() const {
    Picture p;
    p.width = 800;
    p.height = 600;
    std::vector<Rgb> bottomUp(800 * 600);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadBuffer(GL_BACK);
    glReadPixels(0, 0, 800, 600, GL_RGB, GL_UNSIGNED_BYTE, bottomUp.data());
    p.pixels.resize(bottomUp.size());
    // OpenGL counts rows from the bottom, the picture from the top: y 10 is copied from row 589,
    // which starts at pixel 589 * 800.
    for (int y = 0; y < 600; ++y)
        std::copy_n(bottomUp.begin() + (599 - y) * 800, 800, p.pixels.begin() + y * 800);
    return p;
}

GlState PlayerGl::state() const {
    GlState s;
    // The order here fixes what each entry means: index 0 is depth testing, index 3 blending. A
    // capability added in the middle shifts those after it.
    for (GLenum cap : {GL_DEPTH_TEST, GL_LIGHTING, GL_LIGHT0, GL_BLEND, GL_TEXTURE_2D, GL_CULL_FACE,
                       GL_COLOR_MATERIAL, GL_NORMALIZE, GL_ALPHA_TEST, GL_FOG})
        s.enabled.push_back(glIsEnabled(cap));
    glGetIntegerv(GL_MATRIX_MODE, &s.matrixMode);
    glGetIntegerv(GL_MODELVIEW_STACK_DEPTH, &s.modelviewDepth);
    glGetIntegerv(GL_PROJECTION_STACK_DEPTH, &s.projectionDepth);
    glGetIntegerv(GL_ATTRIB_STACK_DEPTH, &s.attribDepth);
    glGetFloatv(GL_MODELVIEW_MATRIX, s.modelview.data());
    glGetFloatv(GL_PROJECTION_MATRIX, s.projection.data());
    glGetFloatv(GL_CURRENT_COLOR, s.color.data());
    glGetIntegerv(GL_DEPTH_WRITEMASK, &s.depthMask);
    glGetIntegerv(GL_BLEND_SRC, &s.blendSrc);
    glGetIntegerv(GL_BLEND_DST, &s.blendDst);
    glGetIntegerv(GL_DEPTH_FUNC, &s.depthFunc);
    glGetFloatv(GL_POINT_SIZE, &s.pointSize);
    // Reading an error also clears it, so calling state() changes what a later glGetError sees.
    // Read last, it also picks up an error raised by the queries above.
    s.error = static_cast<int>(glGetError());
    return s;
}
