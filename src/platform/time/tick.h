// tick.h: the millisecond tick the demo clock and the window timer read.
//
// A monotonic count of milliseconds that wraps at 2^32, like the system tick it stands for
// (tick_posix.cpp, tick_win32.cpp). Whatever moves time by itself (a stepped clock, a test)
// hands its reader a tick of its own instead; left empty it is the system's:
//
//     uint32_t now = 0;
//     MillisecondTick tick{[](const void* t) { return *static_cast<const uint32_t*>(t); }, &now};
//     tick();    // 0
//     now = 1000;
//     tick();    // 1000
//     MillisecondTick{}();  // TimeGetTime()
#pragma once

#include <cstdint>

uint32_t TimeGetTime();

struct MillisecondTick {
    uint32_t (*read)(const void* user) = nullptr;  // null: the system's tick
    const void* user = nullptr;

    uint32_t operator()() const { return read ? read(user) : TimeGetTime(); }
};

// A tick that reads `now` wherever its owner sets it (a stepped clock, a test), for as long as
// `now` lives.
inline MillisecondTick tickOf(const uint32_t& now) {
    return {[](const void* counter) { return *static_cast<const uint32_t*>(counter); }, &now};
}

// The 1 ms timer resolution the demo holds while it exists (timeBeginPeriod on Windows). Linux
// timers need no such request, so on Linux these do nothing.
void BeginTimerPeriod();
void EndTimerPeriod();
