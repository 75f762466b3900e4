// stepped_clock.h: the tick the capture hands its demo, moved by the capture instead of the wall
// clock.
//
//     SteppedClock clock;                 // reads 0
//     TDemo demo(sound, clock.tick());    // the demo's clock reads it
//     demo.Start();                       // the demo's time 0
//     clock.set(FrameTimeMs(n, fps));
#pragma once

#include <cstdint>

#include "playback/demo_tick.h"

class SteppedClock {
public:
    void set(uint32_t ms) { now_ = ms; }
    // For as long as this clock lives.
    DemoTick tick() const {
        return {[](const void* self) { return static_cast<const SteppedClock*>(self)->now_; }, this};
    }

private:
    uint32_t now_ = 0;
};
