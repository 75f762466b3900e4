// main_program.h: the player from its command line to its end.
//
//     int main(int argc, char** argv) {
//         try { return MainProgram(argc, argv, soundLibrary, desc); }
//         catch (const std::exception& error) { return EndOnDemoError(error.what()); }
//     }
//
// MainProgram reads "-w" and "-fps" and runs the demo in the player's window
// (playback/window/main_loop.h) until Escape, its end or a close request.
#pragma once

#include "playback/window/demo_window.h"

class SoundLibrary;

// The process's exit code: 0 after a run, 1 when the window could not be opened (the user was
// told why).
int MainProgram(int argc, const char* const* argv, SoundLibrary& sound, const DemoWindowDesc& desc);
