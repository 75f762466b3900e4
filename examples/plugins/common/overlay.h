/* overlay.h: flat drawing over the whole picture, for backgrounds, text and fades.

       overlay_begin(GL_CURRENT_BIT);  // x 0..800 left to right, y 0..600 top to bottom
       glColor3f(1, 0, 0);
       overlay_rect(0, 0, 800, 300);
       overlay_end();                  // state, matrices and matrix mode as they were

   The coordinates are those of an 800 by 600 picture whatever the window's real size.
   Depth test, depth writes, lighting, texturing and blending are switched off in between.
   overlay_begin saves the state it changes, plus the attribute groups the caller names (the
   glPushAttrib bits of whatever the caller changes), and overlay_end puts all of it back.
   One save for both matters: Mesa's software renderer can lose the current colour when
   glPushAttrib calls are nested. */
#ifndef OVERLAY_H
#define OVERLAY_H

void overlay_begin(unsigned also_save);
void overlay_end(void);
/* One axis-aligned rectangle in overlay coordinates, in the current colour. */
void overlay_rect(float x, float y, float w, float h);

#endif
