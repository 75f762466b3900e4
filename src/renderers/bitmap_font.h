// bitmap_font.h: the renderer's font as OpenGL display lists, one per character code 0..255.
//
// The face is drawn bold at a character height of 12 pixels; "System" means the default bold
// sans-serif. List base + c draws the glyph of code c at the raster position and moves it by the
// glyph's advance; bytes above 127 are Windows-1252 characters. A code the face has no glyph
// for draws nothing and does not move the raster position.
#pragma once

#include <cstdint>

// Builds the 256 lists in the current OpenGL context and returns the first list's name, or 0
// when OpenGL has no lists to give; the renderer then draws no text.
uint32_t BuildBitmapFont(const char* faceName);
void DeleteBitmapFont(uint32_t base);
