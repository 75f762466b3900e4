/* text: one line of text that stands still or scrolls, fading in and out with its time block.

       plugins/text.so y,size,speed,r,g,b,message

   The message (everything after the sixth comma, commas included) is drawn in colour r,g,b with
   letters 'size' pixels per dot (1 to 32; a letter is 5 by 7 dots), its top at height y of an
   800 by 600 picture. With speed 0 the line stands centred; otherwise it enters from the right
   edge of the viewport at the start of the block and moves left 'speed' pixels per second,
   coming round again once it has left the viewport. It fades in over the block's first half second and out over its
   last. Letters, digits and common punctuation are drawn; other characters as blanks. */
#include <GL/gl.h>
#include <math.h>
#include <string.h>

#include "common/overlay.h"
#include "common/plugin_args.h"
#include "common/plugin_tracks.h"
#include "font5x7.h"
#include "vantor2_plugin.h"

/* What its lines take, for the inspector and the preview (docs/plugins.md). */
VANTOR2_DESCRIBE("args: y:number, size:number[1..32], speed:number[0..], r:number[0..1], g:number[0..1], "
                 "b:number[0..1], message:text\n")

#define FADE_MS 500.0f

static int have_block;
static long block_start, block_end, block_time;

VANTOR2_EXPORT void VANTOR2_CALL getBlockInfo(const char *text) {
    have_block = plugin_read_block(text, &block_start, &block_end, &block_time);
}

static const unsigned char *glyph(unsigned char c) {
    if (c >= 'a' && c <= 'z') c = (unsigned char)(c - 'a' + 'A');
    if (c < FONT_FIRST || c > FONT_LAST) c = ' ';
    return font5x7[c - FONT_FIRST];
}

static void draw_line(const char *message, float x, float y, float dot, const OverlayArea *area) {
    for (const unsigned char *p = (const unsigned char *)message; *p; ++p, x += 6 * dot) {
        if (x > area->right || x + 5 * dot < area->left) continue;
        const unsigned char *rows = glyph(*p);
        for (int row = 0; row < 7; ++row)
            for (int col = 0; col < 5; ++col)
                if (rows[row] & (0x10 >> col)) overlay_rect(x + col * dot, y + row * dot, dot, dot);
    }
}

/* Opacity from the position in the block; full when the block is not known. */
static float opacity(void) {
    if (!have_block) return 1;
    float from_start = (float)(block_time - block_start) / FADE_MS;
    float to_end = (float)(block_end - block_time) / FADE_MS;
    float a = from_start < to_end ? from_start : to_end;
    return a < 0 ? 0 : a > 1 ? 1 : a;
}

VANTOR2_EXPORT void VANTOR2_CALL setTimeDLL(const char *text) {
    long t;
    if (plugin_read_int(text, &t)) plugin_tracks_time(t);
}

VANTOR2_EXPORT void VANTOR2_CALL AssignController(const char *text) { plugin_tracks_read(text); }

VANTOR2_EXPORT void VANTOR2_CALL ExecuteDLL(const char *text) {
    PluginArgs a;
    float v[6];
    if (!plugin_args_parse(&a, text) || a.count < 7 || !plugin_args_floats(&a, 0, v, 6)) return;
    const char *message = plugin_args_rest(&a, 6);
    float dot = v[1], speed = v[2];
    if (!message || dot < 1 || dot > 32 || speed < 0) return;

    /* A scrolling line enters at the right edge of what the viewport shows, wherever that is. */
    OverlayArea area = overlay_area();
    float width = (float)strlen(message) * 6 * dot - dot;
    float x = (800 - width) / 2;
    if (speed > 0) {
        float elapsed = have_block ? (float)(block_time - block_start) / 1000.0f : 0;
        x = area.right - fmodf(speed * elapsed, (area.right - area.left) + width);
    }
    float alpha = opacity();
    if (alpha <= 0) return;

    overlay_begin(GL_COLOR_BUFFER_BIT | GL_CURRENT_BIT);
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    glColor4f(v[3], v[4], v[5], alpha);
    draw_line(message, x, v[0], dot, &area);
    overlay_end();
}
