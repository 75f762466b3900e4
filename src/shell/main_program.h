// main_program.h: the player from its command line to its end.
//
//     int main(int argc, char** argv) {
//         try { return MainProgram(argc, argv, soundLibrary); }
//         catch (const std::exception& error) { return EndOnDemoError(error.what()); }
//     }
//
// MainProgram reads "-w" and "-fps", opens the window with the demo started in it, and runs the
// loop: each pass handles one waiting message, or, when none waits, draws a frame (RenderFrame),
// swaps, flushes and stops if Escape is down. It never sleeps. The loop also ends on the quit
// request, which the demo's end and a close request post. Then the window is closed.
#pragma once

class SoundLibrary;

// The process's exit code: 0 after a run, 1 when the window could not be opened (the user was
// told why).
int MainProgram(int argc, const char* const* argv, SoundLibrary& sound);

// One frame: clear, identity, the demo's frame (posting the quit request when the demo has
// ended; the frame is still finished), then the "FPS: " line when asked for.
void RenderFrame();

// One pass of the main loop, with the window open: handles one waiting message, or, when none
// waits, counts, draws and shows a frame and looks at Escape. MainProgram runs passes until one
// ends the loop (the quit request, or Escape after a frame); the benchmarks run them too.
// Shell.BeforeFrame and Shell.AfterFrame, when set, run on either side of RenderFrame.
enum class LoopPass { Message, Frame, End };
LoopPass RunLoopPass();

// An error in the demo file ends the program: the window is hidden and the desktop's mode
// restored so the message can be seen, then the message box and standard error. Returns 1.
int EndOnDemoError(const char* message);
