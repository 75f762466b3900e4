// load_demo.h: a demo's start-up, as the player runs it. Every program that plays a demo
// (player, capture, preview) loads it through this, so what plug-ins see is the same everywhere.
//
//     ResizeViewport(800, 600);             // renderers/gl_state.h, in the current OpenGL context
//     InitGLState();
//     TDemo demo(soundLibrary);
//     LoadDemo(demo, dc, "data/demo.file"); // throws DemoFileError
//     demo.Start();                         // the clock starts here, after loading
//     for (;;) {
//         demo.renderer()->beginFrame();    // clear, model-view reset
//         const bool goesOn = demo.PlayFrame();
//         demo.renderer()->endFrame();      // swap, flush
//         if (!goesOn) break;
//     }
//
// It acts on the OpenGL context current on the calling thread.
#pragma once

#include "platform/window/device_context.h"

class TDemo;

inline constexpr const char* kDemoFile = "data/demo.file";

// Everything before the clock starts: the first scene, the renderer on `dc`, the header (which
// starts the loading music), the whole file with a loading frame per scene, the plug-ins, and
// the preparation pass. Throws DemoFileError on a malformed file.
void LoadDemo(TDemo& demo, DeviceContext dc, const char* demoFile = kDemoFile);
// The same steps without a renderer, for programs and tests that draw nothing: no loading frame
// is drawn, and what plug-ins receive is the same.
void LoadDemo(TDemo& demo, const char* demoFile = kDemoFile);
