// The renderer's font on Linux: the face fontconfig matches, rasterised bold by FreeType at a
// character height of 12 pixels, each glyph a glBitmap in its display list.
#include "renderers/bitmap_font.h"

#include <GL/gl.h>
#include <fontconfig/fontconfig.h>
#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_BITMAP_H
#include FT_SYNTHESIS_H

#include <cstring>
#include <string>
#include <vector>

namespace {

constexpr int kCodeCount = 256;
constexpr int kPixelHeight = 12;  // the character height, not the line height

// Windows-1252 bytes 0x80..0x9F; 0 marks the five unassigned codes.
constexpr char32_t kCp1252High[32] = {
    0x20AC, 0,      0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,
    0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0,      0x017D, 0,
    0,      0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
    0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0,      0x017E, 0x0178,
};

// The character a byte stands for, or 0 for control codes and unassigned bytes: those never get
// a glyph, even when a face happens to carry one for the code point.
char32_t characterOfByte(int code) {
    if (code < 0x20 || code == 0x7F) return 0;
    if (code >= 0x80 && code < 0xA0) return kCp1252High[code - 0x80];
    return static_cast<char32_t>(code);  // ASCII and Latin-1 coincide with Unicode
}

struct FontFile {
    std::string path;
    int index = 0;
};

// "System" names no real face here; it stands for the desktop's default bold sans-serif.
FontFile matchFace(const char* faceName) {
    FontFile found;
    if (!FcInit()) return found;
    const bool system = faceName == nullptr || *faceName == '\0' || std::strcmp(faceName, "System") == 0;
    FcPattern* pattern = FcPatternCreate();
    FcPatternAddString(pattern, FC_FAMILY,
                       reinterpret_cast<const FcChar8*>(system ? "sans-serif" : faceName));
    FcPatternAddInteger(pattern, FC_WEIGHT, FC_WEIGHT_BOLD);
    FcPatternAddInteger(pattern, FC_SLANT, FC_SLANT_ROMAN);
    FcPatternAddDouble(pattern, FC_PIXEL_SIZE, kPixelHeight);
    FcConfigSubstitute(nullptr, pattern, FcMatchPattern);
    FcDefaultSubstitute(pattern);
    FcResult result = FcResultNoMatch;
    FcPattern* match = FcFontMatch(nullptr, pattern, &result);
    if (match) {
        FcChar8* file = nullptr;
        if (FcPatternGetString(match, FC_FILE, 0, &file) == FcResultMatch && file) {
            found.path = reinterpret_cast<const char*>(file);
            FcPatternGetInteger(match, FC_INDEX, 0, &found.index);
        }
        FcPatternDestroy(match);
    }
    FcPatternDestroy(pattern);
    return found;
}

// glBitmap wants the bottom row first; FreeType's 1-bit bitmaps start at the top.
std::vector<GLubyte> bottomUpRows(const FT_Bitmap& bitmap) {
    const unsigned rowBytes = (bitmap.width + 7) / 8;
    std::vector<GLubyte> rows(static_cast<size_t>(rowBytes) * bitmap.rows);
    for (unsigned y = 0; y < bitmap.rows; ++y) {
        const unsigned char* source =
            bitmap.pitch >= 0 ? bitmap.buffer + static_cast<ptrdiff_t>(y) * bitmap.pitch
                              : bitmap.buffer + static_cast<ptrdiff_t>(bitmap.rows - 1 - y) * -bitmap.pitch;
        std::memcpy(&rows[static_cast<size_t>(bitmap.rows - 1 - y) * rowBytes], source, rowBytes);
    }
    return rows;
}

// Compiles list `list` to draw the glyph of `character` at the raster position, whose y is the
// baseline, and to advance by the glyph's width. A missing glyph leaves the list empty.
void compileGlyph(FT_Face face, bool embolden, char32_t character, GLuint list) {
    glNewList(list, GL_COMPILE);
    const FT_UInt glyph = character ? FT_Get_Char_Index(face, character) : 0;
    if (glyph != 0 && FT_Load_Glyph(face, glyph, FT_LOAD_TARGET_MONO) == 0) {
        FT_GlyphSlot slot = face->glyph;
        if (embolden) FT_GlyphSlot_Embolden(slot);
        if (FT_Render_Glyph(slot, FT_RENDER_MODE_MONO) == 0 && slot->bitmap.pixel_mode == FT_PIXEL_MODE_MONO) {
            const FT_Bitmap& bitmap = slot->bitmap;
            const std::vector<GLubyte> rows = bottomUpRows(bitmap);
            // A blank still advances; glBitmap with a zero size only moves the raster position.
            glBitmap(static_cast<GLsizei>(bitmap.width), static_cast<GLsizei>(bitmap.rows),
                     static_cast<GLfloat>(-slot->bitmap_left),
                     static_cast<GLfloat>(static_cast<int>(bitmap.rows) - slot->bitmap_top),
                     static_cast<GLfloat>((slot->advance.x + 32) >> 6), 0.0f,
                     rows.empty() ? nullptr : rows.data());
        }
    }
    glEndList();
}

}  // namespace

uint32_t BuildBitmapFont(const char* faceName) {
    const GLuint base = glGenLists(kCodeCount);
    if (base == 0) return 0;

    FT_Library library = nullptr;
    FT_Face face = nullptr;
    const FontFile file = matchFace(faceName);
    const bool faceOpen = !file.path.empty() && FT_Init_FreeType(&library) == 0 &&
                          FT_New_Face(library, file.path.c_str(), file.index, &face) == 0 &&
                          FT_Set_Pixel_Sizes(face, 0, kPixelHeight) == 0;
    // When fontconfig could only offer a regular face, thicken it rather than draw thin text.
    const bool embolden = faceOpen && !(face->style_flags & FT_STYLE_FLAG_BOLD);

    // Glyph pixels are stored when each list is compiled, so the unpack state matters here.
    glPushClientAttrib(GL_CLIENT_PIXEL_STORE_BIT);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glPixelStorei(GL_UNPACK_ROW_LENGTH, 0);
    glPixelStorei(GL_UNPACK_SKIP_ROWS, 0);
    glPixelStorei(GL_UNPACK_SKIP_PIXELS, 0);
    glPixelStorei(GL_UNPACK_LSB_FIRST, GL_FALSE);
    for (int code = 0; code < kCodeCount; ++code) {
        if (faceOpen) {
            compileGlyph(face, embolden, characterOfByte(code), base + static_cast<GLuint>(code));
        } else {
            glNewList(base + static_cast<GLuint>(code), GL_COMPILE);  // no face: draws nothing
            glEndList();
        }
    }
    glPopClientAttrib();

    if (face) FT_Done_Face(face);
    if (library) FT_Done_FreeType(library);
    return base;
}

void DeleteBitmapFont(uint32_t base) {
    if (base) glDeleteLists(base, kCodeCount);
}
