/* fade: fades the picture from and to a colour at the edges of the scene's time block.

       plugins/fade.so r,g,b,in,out

   At the start of the block the picture is covered by colour r,g,b, which thins out over the
   first 'in' milliseconds; over the last 'out' milliseconds it covers the picture again. 'in'
   or 'out' 0 leaves that edge alone, so "1,1,1,300,0" is a white flash when the block begins
   and "0,0,0,0,2000" a two-second fade to black at its end. Put it in the last layer of the
   last scene that draws. It knows where it is in the block from getBlockInfo, which the player
   sends just before the scene's lines; without it nothing is drawn. */
#include <GL/gl.h>

#include "common/overlay.h"
#include "common/plugin_args.h"
#include "common/plugin_tracks.h"
#include "vantor2_plugin.h"

/* What its lines take, for the inspector and the preview (docs/plugins.md). */
VANTOR2_DESCRIBE("args: r:number[0..1], g:number[0..1], b:number[0..1], in:number[0..], out:number[0..]\n")

static int have_block;
static long block_start, block_end, block_time;

VANTOR2_EXPORT void VANTOR2_CALL getBlockInfo(const char *text) {
    have_block = plugin_read_block(text, &block_start, &block_end, &block_time);
}

/* How much of the colour covers the picture at this moment, from 0 to 1. */
static float coverage(float in_ms, float out_ms) {
    float c = 0;
    if (in_ms > 0) {
        float v = 1.0f - (float)(block_time - block_start) / in_ms;
        if (v > c) c = v;
    }
    if (out_ms > 0) {
        float v = 1.0f - (float)(block_end - block_time) / out_ms;
        if (v > c) c = v;
    }
    return c > 1 ? 1 : c;
}

VANTOR2_EXPORT void VANTOR2_CALL setTimeDLL(const char *text) {
    long t;
    if (plugin_read_int(text, &t)) plugin_tracks_time(t);
}

VANTOR2_EXPORT void VANTOR2_CALL AssignController(const char *text) { plugin_tracks_read(text); }

VANTOR2_EXPORT void VANTOR2_CALL ExecuteDLL(const char *text) {
    PluginArgs a;
    float v[5];
    if (!have_block) return;
    if (!plugin_args_parse(&a, text) || a.count != 5 || !plugin_args_floats(&a, 0, v, 5)) return;
    if (v[3] < 0 || v[4] < 0) return;
    float alpha = coverage(v[3], v[4]);
    if (alpha <= 0) return;

    overlay_begin(GL_COLOR_BUFFER_BIT | GL_CURRENT_BIT);
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    glColor4f(v[0], v[1], v[2], alpha);
    overlay_fill();
    overlay_end();
}
