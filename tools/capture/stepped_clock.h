// stepped_clock.h: the demo clock's own tick (SetDemoTickSource), moved by the capture instead of
// the wall clock.
//
//     SteppedClock clock;      // the tick reads 0 from here on
//     demo.Start();            // the demo's time 0
//     clock.set(FrameTimeMs(n, fps));
//     // ~SteppedClock: the real tick again
#pragma once

#include <cstdint>

class SteppedClock {
public:
    SteppedClock();
    ~SteppedClock();
    SteppedClock(const SteppedClock&) = delete;
    SteppedClock& operator=(const SteppedClock&) = delete;

    void set(uint32_t ms) { now_ = ms; }

private:
    uint32_t now_ = 0;
};
