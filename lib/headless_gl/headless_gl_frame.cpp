// Reading the frame back: the one part that speaks OpenGL.
#include <SDL2/SDL.h>
#include <GL/gl.h>
#include <GL/glext.h>

#include "lib/headless_gl/headless_gl.h"

void HeadlessGL::prepareFrameReads() {
    bindFramebuffer_ = SDL_GL_GetProcAddress("glBindFramebuffer");
    bindBuffer_ = SDL_GL_GetProcAddress("glBindBuffer");
    // The player's double-buffered window reads from its back buffer; a pbuffer has one buffer,
    // which Mesa names both front and back, but starts reading it as "front". Plug-ins that read
    // pixels find the state they find in the player.
    glReadBuffer(GL_BACK);
}

void HeadlessGL::readFrame(uint8_t* bgra) const {
    // The pointer types carry the entry points' calling convention (stdcall on 32-bit Windows).
    // A context without framebuffer or buffer objects has nothing but 0 bound, and nothing to undo.
    const auto glBindFramebuffer = reinterpret_cast<PFNGLBINDFRAMEBUFFERPROC>(bindFramebuffer_);
    const auto glBindBuffer = reinterpret_cast<PFNGLBINDBUFFERPROC>(bindBuffer_);
    GLint readFramebuffer = 0, readBuffer = 0, packBuffer = 0;
    glGetIntegerv(GL_READ_FRAMEBUFFER_BINDING, &readFramebuffer);
    glGetIntegerv(GL_PIXEL_PACK_BUFFER_BINDING, &packBuffer);
    if (glBindFramebuffer) glBindFramebuffer(GL_READ_FRAMEBUFFER, 0);
    glGetIntegerv(GL_READ_BUFFER, &readBuffer);
    if (glBindBuffer) glBindBuffer(GL_PIXEL_PACK_BUFFER, 0);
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
    if (glBindBuffer) glBindBuffer(GL_PIXEL_PACK_BUFFER, static_cast<GLuint>(packBuffer));
    if (glBindFramebuffer) glBindFramebuffer(GL_READ_FRAMEBUFFER, static_cast<GLuint>(readFramebuffer));
}
