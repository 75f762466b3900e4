#include "renderers/bitmap_font.h"

#include <GL/gl.h>

// Interim: the lists exist but hold no glyphs yet; the FreeType rasteriser fills them.
uint32_t BuildBitmapFont(const char* faceName) { return glGenLists(256); }

void DeleteBitmapFont(uint32_t base) {
    if (base) glDeleteLists(base, 256);
}
