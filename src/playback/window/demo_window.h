// demo_window.h: what a program that shows a demo in the player's window (the player, the
// preview) says about itself, in one struct; its zero value is the player.
//
//     DemoWindowDesc desc;                    // data/demo.file on the wall tick, no hooks
//     desc.say = SayToAuthor;                 // author_report.h
//     desc.hooks.afterFrame = [](TDemo& demo, int32_t fps) { ... draw over the picture ... };
//     int exitCode = RunDemoWindow(/*fullscreen*/ false, /*showFps*/ false, desc, sound);
//
// The window owns the demo (shell_state.h): the hooks are handed it while it lives, and
// `closing` says when it goes. Every hook runs on the thread that draws, between frames.
#pragma once

#include <cstdint>
#include <functional>
#include <string>

#include "common/demo_file_error.h"
#include "playback/demo_tick.h"
#include "playback/load_demo.h"

class TDemo;

struct DemoWindowHooks {
    // The demo is loaded and its clock started; before the first frame.
    std::function<void(TDemo& demo)> started;
    // Ahead of each frame, after the loop has counted it.
    std::function<void(TDemo& demo)> beforeFrame;
    // Past the demo's frame and the "FPS:" line, before the swap, so what it draws lies over the
    // plug-ins' picture. `framesPerSecond` is the rate the title shows.
    std::function<void(TDemo& demo, int32_t framesPerSecond)> afterFrame;
    // A key pressed (a virtual-key code below 256, not a system key), before the player notes it.
    std::function<void(uint32_t virtualKey, bool shiftHeld)> keyDown;
    // The frame-rate title as the tick is about to set it; what it returns is set instead.
    std::function<std::string(std::string title)> title;
    // The demo's exit line ran in the frame just drawn. True keeps the loop going (the preview
    // pauses there); without the hook, or when it returns false, the quit request is posted.
    std::function<bool(TDemo& demo)> ended;
    // A close request: the demo is deleted right after this returns.
    std::function<void()> closing;
};

struct DemoWindowDesc {
    const char* demoFile = kDemoFile;  // what the demo is read from
    DemoTick tick;                     // the demo clock's tick; the wall tick when empty
    // What the demo tells its author while it loads (playback/load_report.h); nothing when empty.
    std::function<void(const std::string&)> say;
    std::function<std::string()> whyMusicDidNotOpen;
    // How those messages name a line of the demo file (0: the whole file); for a file built from
    // a demo source, the source's places. The demo file's own lines when empty.
    DemoLinePlace places;
    DemoWindowHooks hooks;
};
