// play_demo.h: the one call that plays a demo, for every program that plays one (the player, the
// capture, the preview). A program says what differs for it in one struct; its zero value is the
// player.
//
//     return playDemo({});                               // vantor2-player: full screen, data/demo.file
//
//     PlayDesc desc;                                     // the preview
//     desc.window.fullscreen = false;
//     desc.tick = clock.tick();                          // playback/demo_tick.h
//     desc.report.program = "vantor2-preview";
//     desc.hooks.afterFrame = [](TDemo& demo, int32_t fps) { ... draw over the picture ... };
//     return playDemo(desc);
//
//     PlayDesc desc;                                     // the capture
//     desc.hidden.open = [&](int32_t w, int32_t h) { return gl.open(w, h); };  // never shown
//     desc.hidden.deviceContext = [&] { return gl.deviceContext(); };
//     desc.sound = &pullLibrary;
//     desc.hooks.frameDrawn = [](TDemo& demo) { ... read the frame ...; return more; };
//
// playDemo owns every step around the demo's frames: the folder the demo is read in, the
// fatal-signal report (plug-ins that crash
// are named), the note that the demo file is older than its source, the surface, the viewport and
// OpenGL state, the demo made on the tick and sound library and loaded, the objects noted for the
// crash report, the frames, and the end: an error in the demo file is shown in the "Error" box
// and on standard error for a window, on standard error alone for a hidden surface, and ends the
// program with exit code 1; the system's sound device is closed last.
//
// The demo is owned by the window while it plays: the hooks are handed it while it lives, and
// `closing` says when it goes. Every hook runs on the thread that draws, between frames.
#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>

#include "common/demo_file_error.h"
#include "platform/window/device_context.h"
#include "platform/signals/fatal_signal.h"
#include "platform/modules/module_loader.h"
#include "playback/demo_tick.h"
#include "playback/load_demo.h"
#include "playback/window/author_report.h"
#include "playback/window/display_choices.h"

class SdlSoundLibrary;
class TDemo;

struct PlayHooks {
    // The demo is loaded and its clock started; before the first frame. False ends the program
    // with exit code 1 before any frame (the hook said why).
    std::function<bool(TDemo& demo)> started;
    // Ahead of each frame (in the window, after the loop has counted it).
    std::function<void(TDemo& demo)> beforeFrame;
    // Window: past the demo's frame and the "FPS:" line, before the swap, so what it draws lies
    // over the plug-ins' picture. `framesPerSecond` is the rate the title shows.
    std::function<void(TDemo& demo, int32_t framesPerSecond)> afterFrame;
    // Window: a key pressed (a virtual-key code below 256, not a system key), before the player
    // notes it.
    std::function<void(uint32_t virtualKey, bool shiftHeld)> keyDown;
    // Window: the frame-rate title as the tick is about to set it; what it returns is set instead.
    std::function<std::string(std::string title)> title;
    // The demo's exit line ran in the frame just drawn. True keeps the frames going (the preview
    // pauses there); without the hook, or when it returns false, the demo ends after this frame.
    std::function<bool(TDemo& demo)> ended;
    // Window: a close request; the demo is deleted right after this returns.
    std::function<void()> closing;
    // Hidden surface: each frame once drawn, before it is ended (the swap); false makes it the
    // last (the capture reads its frames and sound here).
    std::function<bool(TDemo& demo)> frameDrawn;
    // Hidden surface: after the last frame; what it returns is the exit code (0 without it).
    std::function<int()> finished;
};

// A framebuffer of its own that is never shown, made by the program that draws into it (the
// capture's headless OpenGL context).
struct HiddenSurface {
    // Makes the context and makes it current on this thread: "" when done, else what failed.
    std::function<std::string(int32_t width, int32_t height)> open;
    std::function<DeviceContext()> deviceContext;  // once open
};

// The player's window: 800x600, 32 bits per pixel, unless the display choices say otherwise.
struct WindowSettings {
    bool fullscreen = true;  // false: "-w"
    bool showFps = false;    // "-fps": the frame-rate line
    // How the window meets the screen (a demo's player.ini); windowed, only the aspect and
    // vertical sync count.
    DisplayChoices display;
};

// How the program and the demo's lines are named in what is said to the author.
struct PlayReport {
    const char* program = kProgramName;  // in front of every line on standard error
    // A line of the demo file (0: the whole file) as the findings name it; for a file built from
    // a demo source, the source's places. The demo file's own lines when empty.
    DemoLinePlace places;
    // How a plug-in crash report names a script line (plugins/plugin_call.h); null: by the demo
    // file's own lines. Only what is safe in a signal handler; `crashLineData` must outlive it.
    void (*crashLine)(SignalText& out, int32_t line, const void* data) = nullptr;
    const void* crashLineData = nullptr;
    // Whether a demo file older than its source (demo.toml) is said to be so before it loads.
    bool staleNote = true;
    // Handed each crash report once written (platform/fatal_signal.h); null: none.
    FatalSignalKeeper keepCrash = nullptr;
};

struct PlayDesc {
    // A program's own set-up, after the crash report is in place and before anything of the
    // demo opens; an exception it throws ends the program as an error in the demo file does. It
    // may fill in what it learns (the preview builds its demo source here, and names its file,
    // places and crash lines).
    std::function<void(PlayDesc& desc)> prepare;

    const char* demoFile = kDemoFile;  // what the demo is read from
    // The player's: when `demoFile` is not in the working folder but in the folder of the
    // program's executable, that folder becomes the working folder before anything of the demo
    // opens, so that every path the demo names is read there (playback/demo_folder.h). When
    // neither holds it, the error about the missing file names both folders.
    bool demoBesideProgram = false;
    // Set by playDemo before `prepare` runs: the folder the demo file is read in, which is the
    // working folder from then on (the files that sit beside data/ are read from here).
    std::filesystem::path demoFolder;
    WindowSettings window;             // the surface, unless `hidden` is set
    HiddenSurface hidden;              // instead of the window, when its `open` is set
    int32_t width = 800, height = 600; // the surface's size
    DemoTick tick;                     // the demo clock's tick; the wall tick when empty
    // The sound library the demo plays on; null: the system's device (SystemSoundLibrary),
    // closed once the demo has ended.
    SdlSoundLibrary* sound = nullptr;
    // Every plug-in the demo loads comes from a copy this makes (platform/module_loader.h): the
    // preview's, which reloads rebuilt plug-ins. Empty: the files themselves.
    ModuleCopier moduleCopier;
    PlayReport report;
    PlayHooks hooks;
};

// The process's exit code: 0 after a run (or what `finished` returns), 1 when the surface could
// not be opened, the demo file has an error or `started` said no (the user was told why).
int playDemo(const PlayDesc& desc);
