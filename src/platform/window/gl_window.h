// gl_window.h: the player's one OpenGL window and its message queue, on SDL2.
//
//     RegisterWindowClass(MyWindowProc);                    // SDL's video subsystem
//     WindowHandle window = CreateGLWindow("Title", 800, 600, false);
//     SetPixelFormat(window);
//     GLContextHandle context = CreateGLContext(window);
//     MakeGLContextCurrent(window, context);
//     StartFrameTimer(window);
//     ShowGLWindow(window);
//     for (WindowMessage m;;) {
//         if (!PeekWindowMessage(m)) { draw(); continue; }  // never blocks
//         if (m.message == WM_QUIT) break;
//         DispatchWindowMessage(m);                          // calls MyWindowProc
//     }
//
// Each opening step reports success with a plain flag and leaves the message to the caller;
// a step given a null handle does nothing. There is one window per process.
//
// Messages (window_messages.h) come from SDL's events. What is in SDL's queue comes at once; the
// system is asked for new events at most every 8 ms (window_layer.h says why):
// - The close button, SDL_QUIT and SIGINT/SIGTERM (which SDL turns into SDL_QUIT) make one
//   WM_CLOSE per run, however many of them arrive. Its default processing hides the window,
//   stops the timer and drops every later message for the window; the window itself and its
//   context live on until DestroyGLWindow, so the demo can still free its OpenGL objects.
// - A change of the drawable's size gives WM_SIZE with the size the display server gives it
//   (drawable_size.h); minimising gives WM_SIZE with 0 x 0.
// - Keys give WM_KEYDOWN / WM_KEYUP with virtual-key codes, or WM_SYSKEYDOWN / WM_SYSKEYUP
//   while Alt is held.
// - Timer 1 needs no thread: when the queue is found empty and a tick has fallen due, the poll
//   delivers one WM_TIMER with wParam 1. Ticks fall due every 500 ms from StartFrameTimer, on
//   that grid however late the polls come; missed ones make no burst. The timer and the 8 ms
//   between asks read the tick RegisterWindowClass was given: the system's unless a test sets
//   one of its own.
// - PostQuitMessage makes WM_QUIT, which comes after the messages already queued and before
//   the queue is next found empty.
#pragma once

#include <cstdint>

#include "platform/window/device_context.h"
#include "platform/time/tick.h"
#include "platform/window/window_messages.h"

using GLContextHandle = void*;
using WindowProc = intptr_t (*)(WindowHandle window, uint32_t message, uintptr_t wParam, intptr_t lParam);

// Opening, in the order the player calls them.
bool RegisterWindowClass(WindowProc procedure, MillisecondTick tick = {});  // starts SDL's video subsystem
bool ChooseFullscreenMode(int width, int height, int bitsPerPixel);  // closest mode, kept for the window
// Full screen at the desktop's own mode instead: no mode switch. False when SDL cannot say what
// the desktop's mode is.
bool ChooseDesktopFullscreen();
void SetCursorVisible(bool visible);
// Hidden until shown, at (0, 0); windowed: resizable with a client area of width x height, its
// outer frame, caption included, at (0, 0) where the system says how large the frame is before
// the window is shown (Windows); full screen: the size of the mode that ChooseFullscreenMode or
// ChooseDesktopFullscreen found, so that it covers the screen even when no window manager acts on
// the full-screen request.
// Null when SDL cannot make a window, and when the only driver it found is its invisible
// "offscreen" fallback that nobody asked for (SDL_VIDEODRIVER=offscreen asks for it). The
// floating-point environment is saved before and restored after.
WindowHandle CreateGLWindow(const char* title, int width, int height, bool fullscreen);
DeviceContext GetDeviceContext(WindowHandle window);  // its swap shows the back buffer
// RGBA 8/8/8/8, double buffered, depth 32 and no stencil, else depth 24, else 16; false when no
// depth worked.
bool SetPixelFormat(WindowHandle window);
int PixelFormatDepthBits(WindowHandle window);
GLContextHandle CreateGLContext(WindowHandle window);
bool MakeGLContextCurrent(WindowHandle window, GLContextHandle context);  // null context: release
void StartFrameTimer(WindowHandle window);  // timer 1, every 500 ms
void ShowGLWindow(WindowHandle window);     // show, raise and give it the keyboard focus
// What the window's drawable measures now, as WM_SIZE gives it; 0 x 0 for a null handle.
void GetWindowDrawableSize(WindowHandle window, int& width, int& height);
bool GetGLSwapInterval(int& interval);      // false without a current context
bool SetGLSwapInterval(int interval);

// Closing; each is harmless on what is already gone.
void RestoreDisplayMode();  // the desktop's mode again
void HideGLWindow(WindowHandle window);
void DeleteGLContext(GLContextHandle context);
void DestroyGLWindow(WindowHandle window);
void UnregisterWindowClass();  // stops SDL's video subsystem

void SetWindowTitle(WindowHandle window, const char* title);
const char* WindowTitle(WindowHandle window);  // "" for a null handle

// Messages.
bool PeekWindowMessage(WindowMessage& message);  // false when nothing is waiting
intptr_t DispatchWindowMessage(const WindowMessage& message);  // the registered procedure's result
intptr_t DefaultWindowProc(WindowHandle window, uint32_t message, uintptr_t wParam, intptr_t lParam);
void PostQuitMessage(int exitCode);
