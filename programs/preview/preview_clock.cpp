#include "programs/preview/preview_clock.h"

#include "playback/demo.h"

uint32_t PreviewClock::Tick() const { return paused_ ? heldTick_ : wall_() + shift_; }

void PreviewClock::SetPaused(bool paused) {
    if (paused == paused_) return;
    if (paused) heldTick_ = Tick();
    else shift_ = heldTick_ - wall_();  // unsigned: wraps with the tick
    paused_ = paused;
}

void PreviewClock::SeekTo(const TDemo& demo, int32_t ms) {
    const uint32_t tick = demo.TickAtTime(ms);
    if (paused_) heldTick_ = tick;
    else shift_ = tick - wall_();
}

int32_t PreviewClock::TimeNow(const TDemo& demo) const {
    return demo.ClockRunning() ? demo.TimeAtTick(Tick()) : demo.Time();
}
