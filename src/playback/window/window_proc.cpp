#include "playback/window/window_proc.h"

#include <string>

#include "playback/demo.h"
#include "playback/window/frame_rate.h"
#include "playback/window/shell_state.h"
#include "platform/window/virtual_keys.h"
#include "renderers/gl_state.h"

namespace {

constexpr uintptr_t kFrameTimerId = 1;

void frameRateTick() {
    const int32_t fps = FrameRate(Shell.FrameCounter);
    // The demo always exists while the timer runs; the close request stops both together.
    const int32_t time = Shell.Demo ? Shell.Demo->Time() : 0;
    std::string title = FrameRateTitle(fps, time);
    if (Shell.Hooks.title) title = Shell.Hooks.title(std::move(title));
    SetWindowTitle(Shell.Window, title.c_str());
    Shell.LastFps = fps;
    Shell.FrameCounter = 0;
}

}  // namespace

intptr_t MainWindowProc(WindowHandle window, uint32_t message, uintptr_t wParam, intptr_t lParam) {
    const intptr_t byDefault = DefaultWindowProc(window, message, wParam, lParam);
    switch (message) {
    case WM_SIZE:
        ResizeViewport(SizeParamWidth(lParam), SizeParamHeight(lParam));
        return 0;
    case WM_CLOSE:
        // The context is still current here, so the demo's renderer can free its display lists.
        if (Shell.Hooks.closing) Shell.Hooks.closing();
        Shell.Demo.reset();
        PostQuitMessage(0);
        return 0;
    case WM_KEYDOWN:
        if (wParam < 256 && Shell.Hooks.keyDown) Shell.Hooks.keyDown(static_cast<uint32_t>(wParam), Shell.KeyDown[VK_SHIFT]);
        if (wParam < 256) Shell.KeyDown[wParam] = true;
        return 0;
    case WM_KEYUP:
        if (wParam < 256) Shell.KeyDown[wParam] = false;
        return 0;
    case WM_TIMER:
        if (wParam != kFrameTimerId) return byDefault;
        frameRateTick();
        return 0;
    default:
        return byDefault;
    }
}
