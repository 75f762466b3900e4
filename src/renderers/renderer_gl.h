// renderer_gl.h: the player's own small drawing kit on OpenGL 1.1.
//
// It draws the loading screen, the frame-rate line and brackets each scene's commands with a
// matrix push and pop; everything else on screen comes from plug-ins. Create it once the window's
// OpenGL context is current (it builds its font at once); destroy it before the context goes.
//
//     TRendererGL renderer(dc);
//     renderer.DrawText(10, 50, "FPS: 60");   // white, in 800 x 600 overlay coordinates
//     renderer.Present();                     // glFlush, then show the frame
//
// A frame of the demo is bracketed by beginFrame and endFrame, as the player's main loop
// brackets it; programs that draw over the demo do so between PlayFrame and endFrame.
#pragma once

#include <cstdint>

#include "platform/window/device_context.h"

// Windows' headers make DrawText a macro (DrawTextA) in every file that includes them, before or
// after this one; the class keeps its own name, and a call written under the macro is forwarded.
#pragma push_macro("DrawText")
#undef DrawText
class TRendererGL {
public:
    explicit TRendererGL(DeviceContext dc);
    ~TRendererGL();
    TRendererGL(const TRendererGL&) = delete;
    TRendererGL& operator=(const TRendererGL&) = delete;

    void BuildFont(const char* faceName);
    void ClearScreen();  // colour, depth and stencil, then the identity matrix
    void DisableBlending();
    void DisableTexturing();
    void Begin2D();  // 800 x 600 overlay, origin top left
    void End2D();
    void DrawText(int32_t x, int32_t y, const char* text);
#ifdef _WIN32
    void DrawTextA(int32_t x, int32_t y, const char* text) { DrawText(x, y, text); }
#endif
    void DrawBox(float x, float y, float z);  // half sizes, centred on the current origin
    void Translate(float x, float y, float z);
    void PushMatrix();
    void PopMatrix();
    void Present();
    // The frame bracket: every buffer cleared and the model-view matrix reset before the demo's
    // frame; after it the buffers swapped, then glFlush (the main loop's order, unlike Present).
    void beginFrame() { ClearScreen(); }
    void endFrame();

    DeviceContext DC;
    uint32_t FontBase = 0;  // first of the font's display lists, one per character code; 0: none
};
#pragma pop_macro("DrawText")
