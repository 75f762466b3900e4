// drawable_size.h: the size of an SDL window's drawable as the display server has it.
//
//     int width, height;
//     GetRealDrawableSize(window, width, height);
//
// SDL keeps its own idea of a window's size, and after a full-screen request it takes the window
// to be the display mode's size whether or not anything made it so: without a window manager
// nobody honours the request, and the window keeps the size it was made with. Off X11 this is
// SDL's drawable size.
#pragma once

struct SDL_Window;

void GetRealDrawableSize(SDL_Window* window, int& width, int& height);
