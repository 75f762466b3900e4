#include "shell/window_proc.h"

#include "playback/demo.h"
#include "shell/frame_rate.h"
#include "renderers/gl_state.h"
#include "shell/shell_state.h"

namespace {

constexpr uintptr_t kFrameTimerId = 1;

void frameRateTick() {
    const int32_t fps = FrameRate(Shell.FrameCounter);
    // The demo always exists while the timer runs; the close request stops both together.
    const int32_t time = Shell.Demo ? Shell.Demo->CurrentTime : 0;
    SetWindowTitle(Shell.Window, FrameRateTitle(fps, time).c_str());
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
        delete Shell.Demo;
        Shell.Demo = nullptr;
        PostQuitMessage(0);
        return 0;
    case WM_KEYDOWN:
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
