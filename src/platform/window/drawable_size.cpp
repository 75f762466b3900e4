#include "platform/window/drawable_size.h"

#include <SDL2/SDL.h>
#include <SDL2/SDL_syswm.h>

// On X11 the size is asked of the X server; elsewhere SDL's drawable size is taken.
void GetRealDrawableSize(SDL_Window* window, int& width, int& height) {
    SDL_GL_GetDrawableSize(window, &width, &height);
#if defined(SDL_VIDEO_DRIVER_X11)
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    if (!SDL_GetWindowWMInfo(window, &info) || info.subsystem != SDL_SYSWM_X11) return;
    ::Window root;
    int x, y;
    unsigned w, h, border, depth;
    if (XGetGeometry(info.info.x11.display, info.info.x11.window, &root, &x, &y, &w, &h, &border, &depth)) {
        width = static_cast<int>(w);
        height = static_cast<int>(h);
    }
#endif
}
