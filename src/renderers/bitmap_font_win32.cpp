// The renderer's font on Windows: the GDI font the face name gives, bold, a character height of
// 12 pixels, turned into display lists by wglUseFontBitmaps.
#include <windows.h>

#include <GL/gl.h>

#include "renderers/bitmap_font.h"

namespace {
constexpr int kCodeCount = 256;  // as on Linux: codes above 119 draw their glyphs too
}

uint32_t BuildBitmapFont(const char* faceName) {
    const GLuint base = glGenLists(kCodeCount);
    if (base == 0) return 0;
    // The device context of the window the current OpenGL context draws on.
    HDC dc = wglGetCurrentDC();
    HFONT font = CreateFontA(-12, 0, 0, 0, FW_BOLD, FALSE, FALSE, FALSE, ANSI_CHARSET, OUT_TT_PRECIS,
                             CLIP_DEFAULT_PRECIS, ANTIALIASED_QUALITY, 0, faceName);
    bool built = false;
    if (dc && font) {
        // The font stays selected into the device context, as the lists were made from it.
        SelectObject(dc, font);
        built = wglUseFontBitmapsA(dc, 0, kCodeCount, base) != FALSE;
    }
    if (!built)  // no font: every list draws nothing, as with a face that cannot be found
        for (int code = 0; code < kCodeCount; ++code) {
            glNewList(base + static_cast<GLuint>(code), GL_COMPILE);
            glEndList();
        }
    return base;
}

void DeleteBitmapFont(uint32_t base) {
    if (base) glDeleteLists(base, kCodeCount);
}
