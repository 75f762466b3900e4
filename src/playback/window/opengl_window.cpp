#include <string>

#include "platform/window/gl_window.h"
#include "platform/window/message_box.h"
#include "playback/window/author_report.h"
#include "playback/demo.h"
#include "playback/window/frame_rate.h"
#include "playback/window/player_window.h"

namespace {

// The window the registered procedure goes to: the one open, as the window layer calls it
// without a pointer of ours.
PlayerWindow* g_open = nullptr;

intptr_t openWindowProc(WindowHandle window, uint32_t message, uintptr_t wParam, intptr_t lParam) {
    if (!g_open) return DefaultWindowProc(window, message, wParam, lParam);
    return g_open->MainWindowProc(window, message, wParam, lParam);
}

}  // namespace

// What the window layer still sends after this is gone (nothing the player ends with) gets the
// default processing.
PlayerWindow::~PlayerWindow() {
    if (g_open == this) g_open = nullptr;
}

bool PlayerWindow::fail(const char* message) {
    CloseGLWindow();  // first, so the desktop's mode and cursor are back for the box
    ShowErrorMessage(message);
    return false;
}

// Registers the window procedure, switches to full screen when asked, creates the window, its
// pixel format and context, starts timer 1 and shows the window; a failing step shows its
// message after CloseGLWindow has released what was made.
bool PlayerWindow::OpenGLWindow(int32_t width, int32_t height, bool fullscreen, int32_t bitsPerPixel) {
    g_open = this;
    fullscreen_ = fullscreen;
    if (!RegisterWindowClass(openWindowProc)) {
        ShowErrorMessage("Failed to register the window class!");
        return false;
    }
    if (fullscreen_ && !chooseFullscreenMode(width, height, bitsPerPixel)) {
        ShowErrorMessage("Unable to switch to fullscreen!");
        fullscreen_ = false;
    }
    if (fullscreen_) SetCursorVisible(false);

    ShellState& s = state_;
    s.Window = CreateGLWindow(kInitialTitle, width, height, fullscreen_);
    if (!s.Window) return fail("Unable to create window!");
    s.DC = GetDeviceContext(s.Window);
    if (!s.DC.window) return fail("Unable to get a device context!");
    if (!SetPixelFormat(s.Window)) return fail("Unable to find a suitable pixel format");
    s.RenderingContext = CreateGLContext(s.Window);
    if (!s.RenderingContext) return fail("Unable to create an OpenGL rendering context");
    if (!MakeGLContextCurrent(s.Window, s.RenderingContext)) return fail("Unable to activate OpenGL rendering context");

    StartFrameTimer(s.Window);
    ShowGLWindow(s.Window);
    return true;
}

bool PlayerWindow::chooseFullscreenMode(int32_t width, int32_t height, int32_t bitsPerPixel) {
    switch (display_.screen) {
    case Screen::Mode: return ChooseFullscreenMode(width, height, bitsPerPixel);
    case Screen::Desktop: return ChooseDesktopFullscreen();
    case Screen::Size:
        if (ChooseFullscreenMode(display_.width, display_.height, bitsPerPixel)) return true;
        // A release made for one hall's screen still starts full screen on a smaller one.
        SayToAuthor(kProgramName, "no display mode of " + std::to_string(display_.width) + "x" +
                                      std::to_string(display_.height) + " or larger: full screen at the desktop's size");
        return ChooseDesktopFullscreen();
    }
    return false;
}

void PlayerWindow::syncToDisplay() {
    const int wanted = display_.vsync ? 1 : 0;
    int interval = 0;
    if (!GetGLSwapInterval(interval)) return;
    if (interval != wanted) SetGLSwapInterval(wanted);
}

void PlayerWindow::CloseGLWindow() {
    if (fullscreen_) {
        RestoreDisplayMode();
        SetCursorVisible(true);
    }
    ShellState& s = state_;
    MakeGLContextCurrent(s.Window, nullptr);
    DeleteGLContext(s.RenderingContext);
    DestroyGLWindow(s.Window);
    UnregisterWindowClass();
    // Cleared, unlike the handles of the desktop API this follows, because here they would dangle.
    s.RenderingContext = nullptr;
    s.Window = nullptr;
    s.DC = {};
    if (g_open == this) g_open = nullptr;
}

void PlayerWindow::showDemoError(const char* message) {
    HideGLWindow(state_.Window);
    RestoreDisplayMode();
    SetCursorVisible(true);
    ShowErrorMessage(message);
}
