#include "platform/window/message_box.h"

#include <SDL2/SDL.h>
#include <cstdio>
#include <vector>

#include "platform/signals/exit_on_signal.h"

void ShowErrorMessage(const char* text) {
    std::fprintf(stderr, "%s\n", text);
    std::fflush(stderr);
    // SDL's own handlers only queue a quit event, which nobody reads while the box waits; the
    // text is already out, so a signal ends the run here as it would without the box.
    ExitOnSignal endOnSignal;
    SDL_ShowSimpleMessageBox(SDL_MESSAGEBOX_ERROR, "Error", text, nullptr);
}

int ShowChoiceBox(const char* title, const char* text, const std::vector<const char*>& buttons, int returnButton,
                  int escapeButton) {
    std::vector<SDL_MessageBoxButtonData> data;
    for (size_t i = 0; i < buttons.size(); ++i) {
        Uint32 flags = 0;
        if (static_cast<int>(i) == returnButton) flags |= SDL_MESSAGEBOX_BUTTON_RETURNKEY_DEFAULT;
        if (static_cast<int>(i) == escapeButton) flags |= SDL_MESSAGEBOX_BUTTON_ESCAPEKEY_DEFAULT;
        data.push_back({flags, static_cast<int>(i), buttons[i]});
    }
    SDL_MessageBoxData box{};
    box.flags = SDL_MESSAGEBOX_INFORMATION | SDL_MESSAGEBOX_BUTTONS_LEFT_TO_RIGHT;
    box.title = title;
    box.message = text;
    box.numbuttons = static_cast<int>(data.size());
    box.buttons = data.data();
    ExitOnSignal endOnSignal;
    int pressed = -1;
    if (SDL_ShowMessageBox(&box, &pressed) != 0) return -1;
    // A box closed by its window's close button answers -1 on some systems: Escape's answer.
    return pressed < 0 ? escapeButton : pressed;
}
