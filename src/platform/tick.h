// tick.h: the millisecond tick the demo clock and the window timer read.
//
// A monotonic count of milliseconds that wraps at 2^32, like the system tick it stands for.
// Tests replace the source to play a demo over a clock they drive:
//
//     static uint32_t now = 0;
//     SetTickSource([](void*) { return now; }, nullptr);
//     ...
//     SetTickSource(nullptr, nullptr);  // back to the real clock
#pragma once

#include <cstdint>

uint32_t TimeGetTime();

using TickSource = uint32_t (*)(void* user);
void SetTickSource(TickSource source, void* user);

// The tick of the demo clock alone. Unless replaced it is TimeGetTime, so replacing the tick
// source above moves the demo clock too. A tool that moves the demo's time (pause, seek)
// replaces this one and leaves the window's timer on TimeGetTime:
//
//     SetDemoTickSource([](void* clock) { return static_cast<MyClock*>(clock)->tick(); }, &clock);
//     SetDemoTickSource(nullptr, nullptr);  // back to TimeGetTime
uint32_t DemoTimeGetTime();
void SetDemoTickSource(TickSource source, void* user);

// The 1 ms timer resolution the demo holds while it exists. Linux timers need no such request,
// so these only count, which lets tests see that the request is balanced.
void BeginTimerPeriod();
void EndTimerPeriod();
int TimerPeriodRequests();
