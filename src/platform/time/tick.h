// tick.h: the millisecond tick the demo clock and the window timer read.
//
// A monotonic count of milliseconds that wraps at 2^32, like the system tick it stands for.
// Tests replace the source to drive the window timer and every demo on the wall tick:
//
//     static uint32_t now = 0;
//     SetTickSource([](void*) { return now; }, nullptr);
//     ...
//     SetTickSource(nullptr, nullptr);  // back to the real clock
//
// A program that moves one demo's time (pause, seek, a stepped clock) hands that demo a tick of
// its own instead (playback/demo_tick.h).
#pragma once

#include <cstdint>

uint32_t TimeGetTime();
// The system's own tick, whatever source is set (tick_posix.cpp, tick_win32.cpp).
uint32_t SystemTick();

using TickSource = uint32_t (*)(void* user);
void SetTickSource(TickSource source, void* user);

// The 1 ms timer resolution the demo holds while it exists (timeBeginPeriod on Windows). Linux
// timers need no such request, so on Linux these do nothing.
void BeginTimerPeriod();
void EndTimerPeriod();
