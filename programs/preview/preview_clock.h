// preview_clock.h: the tick the preview hands its demo: the wall tick, held while paused and
// shifted by seeks, so the demo's clock moves only through its tick.
//
//     PreviewClock clock;            // on the wall tick (a test hands it a tick of its own)
//     desc.tick = clock.tick();      // the demo reads it (playback/demo_tick.h)
//     clock.setPaused(true);         // the demo's time stands still
//     clock.seekTo(demo, 12000);     // the demo reads 12000 ms now, and goes on from there
//     int32_t t = clock.timeNow(demo);
//
// The window's timer keeps the wall tick, so the title goes on while the demo stands still.
#pragma once

#include <cstdint>

#include "playback/demo_tick.h"

class TDemo;

class PreviewClock {
public:
    explicit PreviewClock(MillisecondTick wall = {}) : wall_(wall) {}

    // For as long as this clock lives.
    DemoTick tick() const {
        return {[](const void* clock) { return static_cast<const PreviewClock*>(clock)->currentTick(); }, this};
    }
    uint32_t currentTick() const;
    bool paused() const { return paused_; }
    void setPaused(bool paused);
    // Shifts the tick so that the demo's next UpdateTime, at this wall tick, reads `ms`.
    void seekTo(const TDemo& demo, int32_t ms);
    // What the demo's UpdateTime would read at this moment.
    int32_t timeNow(const TDemo& demo) const;

private:
    MillisecondTick wall_;
    bool paused_ = false;
    uint32_t shift_ = 0;     // added to the wall tick while running
    uint32_t heldTick_ = 0;  // the tick while paused
};
