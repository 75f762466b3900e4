// player_window.h: the player's window and its main loop, under playDemo (play_demo.h); for the
// tests and benchmarks that drive the loop pass by pass.
//
//     PlayerWindow window(desc.hooks, desc.window.showFps);
//     if (!startDemoInWindow(window, desc, sound)) return 1;   // the user was told why
//     while (window.runLoopPass() != LoopPass::End) {}
//     window.CloseGLWindow();
//
// Opening the window does not touch the demo: making, loading and starting it and vertical sync
// are startDemoInWindow's. Every failure is shown in an "Error" box, and full screen falls back
// to a window, with a message, when no mode fits (a mode of the display choices' own size falls
// back to the desktop's, with a line on standard error). Only one window is open at a time: the
// window procedure goes to it.
//
// The viewport: with the aspect unset on the 800x600 mode it is the requested size at first and
// the drawable's after every size change, as it always was. With Fill it is the whole drawable
// from the start; with Keep the largest centred 4:3 area of it, and what lies around that is
// cleared to black before every swap, loading frames included, whatever the plug-ins drew there.
//
// One thread uses the window's state, so nothing is locked. The window holds the only pointer to
// the demo: programs get the demo through their hooks and keep no pointer of their own.
#pragma once

#include <cstdint>
#include <memory>

#include "platform/window/device_context.h"
#include "platform/window/gl_window.h"
#include "playback/window/play_demo.h"
#include "renderers/gl_state.h"

class SoundLibrary;
class TDemo;

// What the main loop, the window set-up and the window procedure share.
struct ShellState {
    ShellState();
    ~ShellState();
    ShellState(ShellState&&) noexcept;
    ShellState& operator=(ShellState&&) noexcept;

    WindowHandle Window = nullptr;
    DeviceContext DC;
    GLContextHandle RenderingContext = nullptr;
    std::unique_ptr<TDemo> Demo;  // a close request deletes it
    bool KeyDown[256] = {};       // by virtual-key code
    int32_t FrameCounter = 0;     // frames drawn since the last frame-rate tick
    int32_t LastFps = 0;          // the rate computed at the last tick
    bool ShowFps = false;
    PlayHooks Hooks;  // the program's
};

enum class LoopPass { Message, Frame, End };

class PlayerWindow {
public:
    explicit PlayerWindow(PlayHooks hooks = {}, bool showFps = false);
    ~PlayerWindow();
    PlayerWindow(const PlayerWindow&) = delete;
    PlayerWindow& operator=(const PlayerWindow&) = delete;

    // How the window is to meet the screen; before OpenGLWindow (startDemoInWindow sets the
    // description's).
    void setDisplay(const DisplayChoices& display);

    // False when a step failed: the user was told why, and what was made is released.
    bool OpenGLWindow(int32_t width, int32_t height, bool fullscreen, int32_t bitsPerPixel);
    // Restores the display mode and cursor when full screen, then releases the context, the
    // window and the video subsystem. Safe on what was never made or is already gone.
    void CloseGLWindow();
    // Vertical sync on, when the driver lets us; set only when the interval is not 1 already.
    // With vsync off in the display choices, off the same way (interval 0).
    void syncToDisplay();

    // The first viewport, once the window is open: width x height (the requested size) or, as the
    // aspect says, fitted to the drawable.
    void startViewport(int32_t width, int32_t height);
    // The viewport for a drawable of width x height (a size message), as the aspect says.
    void fitViewport(int32_t width, int32_t height);
    // What the demo draws through: the window's surface, or with Keep one whose swap first
    // clears the bars.
    DeviceContext demoSurface();

    // The demo's frame and the "FPS: " line when asked for; not shown yet (runLoopPass does).
    // When the demo has ended it posts the quit request, unless the `ended` hook keeps it going;
    // the frame is still finished.
    void RenderFrame();
    // One pass of the main loop: handles one waiting message, or, when none waits, counts,
    // draws and shows a frame and looks at Escape. The loop runs passes until one ends it (the
    // quit request, or Escape after a frame). The `beforeFrame` and `afterFrame` hooks run on
    // either side of RenderFrame.
    LoopPass runLoopPass();

    // An error in the demo file: the window is hidden and the desktop's mode restored so the
    // message can be seen, then the message box and standard error.
    void showDemoError(const char* message);

    // The window procedure. Every message first gets the window layer's default processing.
    // The close request calls the `closing` hook, deletes the demo and ends the loop; a key down
    // reaches the `keyDown` hook before KeyDown records it (system keys are not recorded); the
    // frame-rate tick sets the title through the `title` hook, when set.
    intptr_t MainWindowProc(WindowHandle window, uint32_t message, uintptr_t wParam, intptr_t lParam);

    ShellState& state() { return state_; }

private:
    void frameRateTick(WindowHandle window);
    bool fail(const char* message);

    bool chooseFullscreenMode(int32_t width, int32_t height, int32_t bitsPerPixel);
    static void swapLetterboxed(void* letterbox);

    // The picture's place in the drawable, and the window's own surface behind demoSurface.
    struct Letterbox {
        DeviceContext window;
        ViewportRect picture;
        int32_t width = 0, height = 0;  // the drawable
    };

    ShellState state_;
    bool fullscreen_ = false;
    DisplayChoices display_;
    Aspect aspect_ = Aspect::Unset;  // resolved for the screen
    Letterbox letterbox_;
};

// Opens the window and makes, loads and starts the demo in it on the description's tick and
// `sound`, hands it to the `started` hook and turns vertical sync on. False when the window did
// not open or `started` said no. Errors in the demo file leave it as exceptions.
// `whyMusicDidNotOpen` is what the load report asks the library (load_report.h).
bool startDemoInWindow(PlayerWindow& window, const PlayDesc& desc, SoundLibrary& sound,
                       std::function<std::string()> whyMusicDidNotOpen = {});
