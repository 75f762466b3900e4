#include "playback/window/opengl_window.h"

#include "playback/demo.h"
#include "playback/load_demo.h"
#include "playback/window/frame_rate.h"
#include "playback/window/shell_state.h"
#include "playback/window/window_proc.h"
#include "platform/window/gl_window.h"
#include "platform/window/message_box.h"
#include "renderers/gl_state.h"

namespace {

// Vertical sync on, when the driver lets us; set only when the interval is not 1 already.
void SetSwapInterval() {
    int interval = 0;
    if (!GetGLSwapInterval(interval)) return;
    if (interval != 1) SetGLSwapInterval(1);
}

bool fail(const char* message, bool fullscreen) {
    CloseGLWindow(fullscreen);  // first, so the desktop's mode and cursor are back for the box
    ShowErrorMessage(message);
    return false;
}

}  // namespace

bool OpenGLWindow(int32_t width, int32_t height, bool fullscreen, int32_t bitsPerPixel, SoundLibrary& sound,
                  const DemoWindowDesc& desc) {
    Shell.Hooks = desc.hooks;
    if (!RegisterWindowClass(MainWindowProc)) {
        ShowErrorMessage("Failed to register the window class!");
        return false;
    }
    if (fullscreen && !ChooseFullscreenMode(width, height, bitsPerPixel)) {
        ShowErrorMessage("Unable to switch to fullscreen!");
        fullscreen = false;
    }
    if (fullscreen) SetCursorVisible(false);

    Shell.Window = CreateGLWindow(kInitialTitle, width, height, fullscreen);
    if (!Shell.Window) return fail("Unable to create window!", fullscreen);
    Shell.DC = GetDeviceContext(Shell.Window);
    if (!Shell.DC.window) return fail("Unable to get a device context!", fullscreen);
    if (!SetPixelFormat(Shell.Window)) return fail("Unable to find a suitable pixel format", fullscreen);
    Shell.RenderingContext = CreateGLContext(Shell.Window);
    if (!Shell.RenderingContext) return fail("Unable to create an OpenGL rendering context", fullscreen);
    if (!MakeGLContextCurrent(Shell.Window, Shell.RenderingContext))
        return fail("Unable to activate OpenGL rendering context", fullscreen);

    StartFrameTimer(Shell.Window);
    ShowGLWindow(Shell.Window);
    // The requested size, not the client size: only a later size message follows the window.
    ResizeViewport(width, height);
    InitGLState();

    Shell.Demo = std::make_unique<TDemo>(sound, desc.tick);
    Shell.Demo->setReport({.say = desc.say, .whyMusicDidNotOpen = desc.whyMusicDidNotOpen, .place = desc.places});
    LoadDemo(*Shell.Demo, Shell.DC, desc.demoFile);
    Shell.Demo->Start();
    if (Shell.Hooks.started) Shell.Hooks.started(*Shell.Demo);

    SetSwapInterval();
    return true;
}

void CloseGLWindow(bool fullscreen) {
    if (fullscreen) {
        RestoreDisplayMode();
        SetCursorVisible(true);
    }
    MakeGLContextCurrent(Shell.Window, nullptr);
    DeleteGLContext(Shell.RenderingContext);
    DestroyGLWindow(Shell.Window);
    UnregisterWindowClass();
    // Cleared, unlike the handles of the desktop API this follows, because here they would dangle.
    Shell.RenderingContext = nullptr;
    Shell.Window = nullptr;
    Shell.DC = {};
}
