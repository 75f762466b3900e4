// How the viewport meets the drawable, as the display choices' aspect says.
#include "playback/window/player_window.h"

void PlayerWindow::startViewport(int32_t width, int32_t height) {
    letterbox_.window = state_.DC;
    if (aspect_ == Aspect::Unset) {
        // The requested size, not the client size: only a later size message follows the window.
        ResizeViewport(width, height);
        letterbox_.picture = {0, 0, width, height};
        return;
    }
    int drawableWidth = 0, drawableHeight = 0;
    GetWindowDrawableSize(state_.Window, drawableWidth, drawableHeight);
    fitViewport(drawableWidth, drawableHeight);
}

void PlayerWindow::fitViewport(int32_t width, int32_t height) {
    letterbox_.width = width;
    letterbox_.height = height;
    letterbox_.picture = aspect_ == Aspect::Keep ? CentredViewport(width, height) : ViewportRect{0, 0, width, height};
    SetViewport(letterbox_.picture);
}

void PlayerWindow::swapLetterboxed(void* letterbox) {
    const auto* l = static_cast<const Letterbox*>(letterbox);
    ClearOutsideViewport(l->picture, l->width, l->height);
    if (l->window.swapBuffers) l->window.swapBuffers(l->window.window);
}

DeviceContext PlayerWindow::demoSurface() {
    letterbox_.window = state_.DC;
    if (aspect_ != Aspect::Keep || !state_.DC.swapBuffers) return state_.DC;
    return {&letterbox_, &PlayerWindow::swapLetterboxed};
}
