// demo_tick.h: the millisecond tick a demo's clock reads, handed to the demo by the program that
// plays it. Left empty it is the wall tick (TimeGetTime), which is what the player uses.
//
//     TDemo demo(sound);                                    // the wall tick
//
//     uint32_t now = 0;                                     // a tick of one's own: the capture
//     TDemo stepped(sound, {[](const void* t) { return *static_cast<const uint32_t*>(t); }, &now});
//     stepped.Start();                                      // demo time 0 at tick 0
//     now = 1000;                                           // the next frame reads 1000 ms
//
// The demo reads its tick only in Start and UpdateTime; the window's timer reads the tick the
// window layer was given (platform/gl_window.h).
#pragma once

#include "platform/time/tick.h"

using DemoTick = MillisecondTick;
