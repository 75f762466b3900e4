/*
 * Chains an Xlib error handler that swallows BadWindow and forwards other errors; builds without
 * SDL's X11 driver get an empty function.
 */
#include "platform/window/x11_errors.h"

#include <SDL2/SDL.h>
#include <SDL2/SDL_syswm.h>

#if defined(SDL_VIDEO_DRIVER_X11)
namespace {
XErrorHandler g_previous = nullptr;

int dropVanishedWindows(Display* display, XErrorEvent* error) {
    if (error->error_code == BadWindow) return 0;
    return g_previous ? g_previous(display, error) : 0;
}
}  // namespace
#endif

void IgnoreVanishedWindowErrors() {
#if defined(SDL_VIDEO_DRIVER_X11)
    const char* driver = SDL_GetCurrentVideoDriver();
    if (!driver || SDL_strcmp(driver, "x11") != 0) return;
    XErrorHandler previous = XSetErrorHandler(dropVanishedWindows);
    // On a repeat call Xlib returns the filter itself; storing that would make forwarding recurse
    // without end.
    if (previous != dropVanishedWindows) g_previous = previous;  // installed once per start
#endif
}
