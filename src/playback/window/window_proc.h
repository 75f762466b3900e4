// window_proc.h: the player window's procedure.
//
//     RegisterWindowClass(MainWindowProc);
//
// Every message first gets the window layer's default processing. Then: a size message sets the
// viewport; the close request tells the program (its `closing` hook), deletes the demo and posts
// the quit request; key down and key up set and clear Shell.KeyDown for codes below 256 (system
// keys are not recorded), a key down going to the program's `keyDown` hook first; timer 1 is the
// frame-rate tick, which writes the title (through the `title` hook, when set), sets
// Shell.LastFps and resets Shell.FrameCounter. Handled messages return 0, all others the
// default result.
#pragma once

#include "platform/window/gl_window.h"

intptr_t MainWindowProc(WindowHandle window, uint32_t message, uintptr_t wParam, intptr_t lParam);
