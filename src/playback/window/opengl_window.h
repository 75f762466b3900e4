// opengl_window.h: opens the player's window and starts the demo in it, and closes it again.
//
//     if (!OpenGLWindow(800, 600, fullscreen, 32, soundLibrary, desc)) return;  // the user was told
//     ... main loop ...
//     CloseGLWindow(fullscreen);
//
// OpenGLWindow registers the window procedure (MainWindowProc), switches to full screen when
// asked (falling back to a window, with a message, when no mode fits), creates the window, its
// pixel format and context, starts timer 1, shows the window, sets the viewport and initial
// state, then creates Shell.Demo on the description's tick, loads it (desc.demoFile), prepares
// and starts it, hands it to the `started` hook, and turns vertical sync on. A failing step shows
// its message in the "Error" box after CloseGLWindow has released what was made, and returns
// false. Errors in the demo file are not caught here: they leave OpenGLWindow.
#pragma once

#include <cstdint>

#include "platform/window/gl_window.h"
#include "playback/window/demo_window.h"

class SoundLibrary;

bool OpenGLWindow(int32_t width, int32_t height, bool fullscreen, int32_t bitsPerPixel, SoundLibrary& sound,
                  const DemoWindowDesc& desc = {});
// Restores the display mode and cursor when `fullscreen`, then releases the context, the window
// and the video subsystem. Safe on what was never made or is already gone.
void CloseGLWindow(bool fullscreen);
