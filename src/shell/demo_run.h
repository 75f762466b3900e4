// demo_run.h: the demo's start-up and its frames, as the player runs them. The tools that play
// a demo (capture, preview) run these too, so what plug-ins see is the same everywhere.
//
//     ResizeViewport(800, 600);            // shell/gl_setup.h, in the current OpenGL context
//     InitGLState();
//     TDemo demo(soundLibrary);
//     LoadDemo(demo, dc, "data/demo.file"); // throws DemoFileError
//     demo.Start();                         // the clock starts here, after loading
//     while (DrawDemoFrame(demo)) swap();
//
// Both act on the OpenGL context current on the calling thread.
#pragma once

#include "platform/device_context.h"

class TDemo;

inline constexpr const char* kDemoFile = "data/demo.file";

// Everything before the clock starts: the first scene, the renderer on `dc`, the header (which
// starts the loading music), the whole file with a loading frame per scene, the plug-ins, and
// the preparation pass. Throws DemoFileError on a malformed file.
void LoadDemo(TDemo& demo, DeviceContext dc, const char* demoFile = kDemoFile);

// One frame: clear every buffer, reset the model-view matrix, play the demo's frame. False when
// the demo ended on this frame (the frame is still drawn).
bool DrawDemoFrame(TDemo& demo);
