#include "headless_gl.h"

#define GL_GLEXT_PROTOTYPES
#include <GL/gl.h>
#include <GL/glext.h>

#include <cstdlib>

namespace {
intptr_t ignoreMessages(WindowHandle window, uint32_t message, uintptr_t wParam, intptr_t lParam) {
    return DefaultWindowProc(window, message, wParam, lParam);
}
}  // namespace

HeadlessGL::~HeadlessGL() {
    MakeGLContextCurrent(window_, nullptr);
    DeleteGLContext(context_);
    DestroyGLWindow(window_);
    if (window_) UnregisterWindowClass();
}

std::string HeadlessGL::open(int width, int height) {
    // Always offscreen, display or not, so that frames never depend on one. The window layer
    // accepts this driver only when it is asked for by name.
    setenv("SDL_VIDEODRIVER", "offscreen", 1);
    if (!RegisterWindowClass(ignoreMessages)) return "cannot start SDL's offscreen video driver";
    window_ = CreateGLWindow("vantor2 headless", width, height, false);
    if (!window_) return "cannot make an offscreen OpenGL surface";
    dc_ = GetDeviceContext(window_);
    if (!SetPixelFormat(window_)) return "no offscreen surface with a depth buffer";
    context_ = CreateGLContext(window_);
    if (!context_ || !MakeGLContextCurrent(window_, context_)) return "cannot make an OpenGL context";
    width_ = width;
    height_ = height;
    // The player's double-buffered window reads from its back buffer; a pbuffer has one buffer,
    // which Mesa names both front and back, but starts reading it as "front". Plug-ins that read
    // pixels find the state they find in the player.
    glReadBuffer(GL_BACK);
    return "";
}

void HeadlessGL::readFrame(uint8_t* bgra) const {
    GLint readFramebuffer = 0, readBuffer = 0, packBuffer = 0;
    glGetIntegerv(GL_READ_FRAMEBUFFER_BINDING, &readFramebuffer);
    glGetIntegerv(GL_PIXEL_PACK_BUFFER_BINDING, &packBuffer);
    glBindFramebuffer(GL_READ_FRAMEBUFFER, 0);
    glGetIntegerv(GL_READ_BUFFER, &readBuffer);
    glBindBuffer(GL_PIXEL_PACK_BUFFER, 0);
    glPushClientAttrib(GL_CLIENT_PIXEL_STORE_BIT);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glPixelStorei(GL_PACK_ROW_LENGTH, 0);
    glPixelStorei(GL_PACK_SKIP_ROWS, 0);
    glPixelStorei(GL_PACK_SKIP_PIXELS, 0);
    glPixelStorei(GL_PACK_SWAP_BYTES, GL_FALSE);
    glPixelStorei(GL_PACK_LSB_FIRST, GL_FALSE);
    glReadBuffer(GL_BACK);
    // The pbuffer's own layout on Mesa: a plain copy, three times faster than RGB.
    glReadPixels(0, 0, width_, height_, GL_BGRA, GL_UNSIGNED_BYTE, bgra);
    glReadBuffer(static_cast<GLenum>(readBuffer));
    glPopClientAttrib();
    glBindBuffer(GL_PIXEL_PACK_BUFFER, static_cast<GLuint>(packBuffer));
    glBindFramebuffer(GL_READ_FRAMEBUFFER, static_cast<GLuint>(readFramebuffer));
}
