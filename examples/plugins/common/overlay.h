/* overlay.h: flat drawing over the whole picture, for backgrounds, text and fades.

       overlay_begin(GL_CURRENT_BIT);  // x 0..800 left to right, y 0..600 top to bottom
       glColor3f(1, 0, 0);
       overlay_rect(0, 0, 800, 300);
       overlay_end();                  // state, matrices and matrix mode as they were

   The coordinates are those of an 800 by 600 picture centred in the viewport the player gives,
   at the viewport's height. A viewport of another aspect than 4:3 shows more on either side:
   on a 16:9 one x runs from -133.3 to 933.3, on a narrower one y goes past 0 and 600.
   overlay_area says how far, so that a background covers all of it and nothing is stretched.
   Depth test, depth writes, lighting, texturing and blending are switched off in between.
   overlay_begin saves the state it changes, plus the attribute groups the caller names (the
   glPushAttrib bits of whatever the caller changes), and overlay_end puts all of it back.
   One save for both matters: Mesa's software renderer can lose the current colour when
   glPushAttrib calls are nested. */
#ifndef OVERLAY_H
#define OVERLAY_H

typedef struct OverlayArea {
    float left, top, right, bottom;  /* 0, 0, 800, 600 on a 4:3 viewport */
} OverlayArea;

/* What the current viewport shows, in overlay coordinates (from GL_VIEWPORT). */
OverlayArea overlay_area(void);
void overlay_begin(unsigned also_save);
void overlay_end(void);
/* One axis-aligned rectangle in overlay coordinates, in the current colour. */
void overlay_rect(float x, float y, float w, float h);
/* The whole area the viewport shows. */
void overlay_fill(void);

#endif
