// tick.h: the millisecond tick the demo clock reads.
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

// The 1 ms timer resolution the demo holds while it exists. Linux timers need no such request,
// so these only count, which lets tests see that the request is balanced.
void BeginTimerPeriod();
void EndTimerPeriod();
int TimerPeriodRequests();
