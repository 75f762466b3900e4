#include <string>

#include "playback/demo.h"
#include "playback/window/frame_rate.h"
#include "playback/window/player_window.h"
#include "platform/window/virtual_keys.h"
#include "renderers/gl_state.h"

namespace {
constexpr uintptr_t kFrameTimerId = 1;
}  // namespace

void PlayerWindow::frameRateTick(WindowHandle window) {
    ShellState& s = state_;
    const int32_t fps = FrameRate(s.FrameCounter);
    // The demo always exists while the timer runs; the close request stops both together.
    const int32_t time = s.Demo ? s.Demo->time() : 0;
    std::string title = FrameRateTitle(fps, time);
    if (s.Hooks.title) title = s.Hooks.title(std::move(title));
    SetWindowTitle(window, title.c_str());
    s.LastFps = fps;
    s.FrameCounter = 0;
}

// A size message sets the viewport (fitViewport); key down and key up set and clear KeyDown for codes below
// 256; timer 1 is the frame-rate tick, which also sets LastFps and resets FrameCounter. Handled
// messages return 0, all others the default result.
intptr_t PlayerWindow::MainWindowProc(WindowHandle window, uint32_t message, uintptr_t wParam, intptr_t lParam) {
    ShellState& s = state_;
    const intptr_t byDefault = DefaultWindowProc(window, message, wParam, lParam);
    switch (message) {
    case WM_SIZE:
        fitViewport(SizeParamWidth(lParam), SizeParamHeight(lParam));
        return 0;
    case WM_CLOSE:
        // The context is still current here, so the demo's renderer can free its display lists.
        if (s.Hooks.closing) s.Hooks.closing();
        s.Demo.reset();
        PostQuitMessage(0);
        return 0;
    case WM_KEYDOWN:
        if (wParam < 256 && s.Hooks.keyDown) s.Hooks.keyDown(static_cast<uint32_t>(wParam), s.KeyDown[VK_SHIFT]);
        if (wParam < 256) s.KeyDown[wParam] = true;
        return 0;
    case WM_KEYUP:
        if (wParam < 256) s.KeyDown[wParam] = false;
        return 0;
    case WM_TIMER:
        if (wParam != kFrameTimerId) return byDefault;
        frameRateTick(window);
        return 0;
    default:
        return byDefault;
    }
}
