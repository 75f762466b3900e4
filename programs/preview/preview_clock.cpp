/*
 * Derives the demo's tick from the wall tick, turning pauses and seeks into a held tick or an
 * unsigned shift.
 */
#include "programs/preview/preview_clock.h"

#include "playback/demo.h"

uint32_t PreviewClock::currentTick() const { return paused_ ? heldTick_ : wall_() + shift_; }

void PreviewClock::setPaused(bool paused) {
    if (paused == paused_) return;
    // Read before paused_ changes; afterwards currentTick() would return the old held tick.
    if (paused) heldTick_ = currentTick();
    else shift_ = heldTick_ - wall_();  // unsigned: wraps with the tick
    paused_ = paused;
}

void PreviewClock::seekTo(const TDemo& demo, int32_t ms) {
    const uint32_t tick = demo.tickAtTime(ms);
    if (paused_) heldTick_ = tick;
    else shift_ = tick - wall_();
}

int32_t PreviewClock::timeNow(const TDemo& demo) const {
    return demo.clockRunning() ? demo.timeAtTick(currentTick()) : demo.time();
}
