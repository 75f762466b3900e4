// x11_errors.h: keeps X errors about windows that no longer exist from ending the player.
//
//     SDL_InitSubSystem(SDL_INIT_VIDEO);
//     IgnoreVanishedWindowErrors();   // on X11; nothing elsewhere
//
// A window manager puts the player's window into a frame of its own and destroys that frame when
// the window is hidden or changes state; SDL may ask about the frame in between (for the window's
// position, X_TranslateCoords) and the X server answers BadWindow. Xlib's default handler, in
// which SDL's own handler ends, exits the process with code 1; inside a buffer swap, SDL's
// handler can even hang on the display's lock. Such an error changes nothing for the player (the
// window it names is gone), so it is dropped; every other error goes to the handler before.
#pragma once

// Installs the filter on top of the X error handler in place; call it after SDL's video
// subsystem has started (which installs a handler of its own).
void IgnoreVanishedWindowErrors();
