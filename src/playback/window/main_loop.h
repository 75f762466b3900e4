// main_loop.h: the player's main loop, for every program that shows a demo in its window.
//
//     DemoWindowDesc desc;                                   // demo_window.h
//     int exitCode = RunDemoWindow(fullscreen, showFps, desc, soundLibrary);
//
// RunDemoWindow opens the window with the demo started in it (OpenGLWindow), and runs the loop:
// each pass handles one waiting message, or, when none waits, draws a frame (RenderFrame),
// swaps, flushes and stops if Escape is down. It never sleeps. The loop also ends on the quit
// request, which the demo's end and a close request post. Then the window is closed.
#pragma once

#include "playback/window/demo_window.h"

class SoundLibrary;

// The process's exit code: 0 after a run, 1 when the window could not be opened (the user was
// told why). Errors in the demo file leave it as exceptions (EndOnDemoError).
int RunDemoWindow(bool fullscreen, bool showFps, const DemoWindowDesc& desc, SoundLibrary& sound);

// One frame: clear, identity, the demo's frame (posting the quit request when the demo has
// ended, unless the `ended` hook keeps it going; the frame is still finished), then the "FPS: "
// line when asked for.
void RenderFrame();

// One pass of the main loop, with the window open: handles one waiting message, or, when none
// waits, counts, draws and shows a frame and looks at Escape. RunDemoWindow runs passes until one
// ends the loop (the quit request, or Escape after a frame); the benchmarks run them too. The
// `beforeFrame` and `afterFrame` hooks run on either side of RenderFrame.
enum class LoopPass { Message, Frame, End };
LoopPass RunLoopPass();

// An error in the demo file ends the program: the window is hidden and the desktop's mode
// restored so the message can be seen, then the message box and standard error. Returns 1.
int EndOnDemoError(const char* message);
