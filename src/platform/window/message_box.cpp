#include "platform/window/message_box.h"

#include <SDL2/SDL.h>
#include <cstdio>

#include "platform/signals/exit_on_signal.h"

void ShowErrorMessage(const char* text) {
    std::fprintf(stderr, "%s\n", text);
    std::fflush(stderr);
    // SDL's own handlers only queue a quit event, which nobody reads while the box waits; the
    // text is already out, so a signal ends the run here as it would without the box.
    ExitOnSignal endOnSignal;
    SDL_ShowSimpleMessageBox(SDL_MESSAGEBOX_ERROR, "Error", text, nullptr);
}
