// window_grab.h: reads what the player's window shows on an X display (png_image.h writes it).
//
//     WindowGrab grab;                                  // the display in $DISPLAY
//     if (auto title = grab.playerTitle())              // "Vantor2 Player   [60 FPS] Time: 5120"
//         if (DemoTimeFromTitle(*title) >= 5000) WritePng("shot.png", *grab.grabPlayer());
//
// The player is found by its window title, which always starts with "Vantor2 Player", and, when
// a process id is given, by the process that owns the window (several players may share one
// display while tests run side by side). The picture is taken from the X server, so it is
// exactly the frame that was presented.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "lib/png/png_image.h"  // RgbImage, WritePng


class WindowGrab {
public:
    // The display in $DISPLAY when none is named; throws std::runtime_error without one.
    // pid 0: any process's player window.
    explicit WindowGrab(long pid = 0, const char* display = nullptr);
    ~WindowGrab();
    WindowGrab(const WindowGrab&) = delete;
    WindowGrab& operator=(const WindowGrab&) = delete;

    std::optional<std::string> playerTitle();  // none while no player window is shown
    std::optional<RgbImage> grabPlayer();      // what the player window shows now

private:
    std::optional<unsigned long> findPlayer();
    void* display_ = nullptr;
    long pid_ = 0;
};

// The demo time in the title "... Time: 5120", or -1 when the title shows none yet.
long DemoTimeFromTitle(const std::string& title);
