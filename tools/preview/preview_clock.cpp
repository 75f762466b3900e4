/*
 * Feeds the demo a tick that is the real one plus a shift, or a held value while paused; pausing
 * and seeking work by changing these numbers, in unsigned arithmetic that wraps at 2^32.
 */
#include "preview_clock.h"

#include "platform/tick.h"
#include "playback/demo.h"

PreviewClock::~PreviewClock() {
    if (installed_) SetDemoTickSource(nullptr, nullptr);
}

void PreviewClock::Install() {
    SetDemoTickSource([](void* clock) { return static_cast<const PreviewClock*>(clock)->Tick(); }, this);
    installed_ = true;
}

uint32_t PreviewClock::Tick() const { return paused_ ? heldTick_ : TimeGetTime() + shift_; }

// Held at 1000 and resumed when the real tick is 5000, the shift becomes -4000 modulo 2^32, so the
// demo goes on from 1000.
void PreviewClock::SetPaused(bool paused) {
    if (paused == paused_) return;
    if (paused) heldTick_ = Tick();
    else shift_ = heldTick_ - TimeGetTime();  // unsigned: wraps with the tick
    paused_ = paused;
}

void PreviewClock::SeekTo(const TDemo& demo, int32_t ms) {
    // The demo reads tick - StartTick + TimeOffset (playback/clock.cpp), all wrapping at 2^32.
    const uint32_t tick = demo.StartTick + static_cast<uint32_t>(ms) - static_cast<uint32_t>(demo.TimeOffset);
    if (paused_) heldTick_ = tick;
    else shift_ = tick - TimeGetTime();
}

int32_t PreviewClock::TimeNow(const TDemo& demo) const {
    if (!demo.Running) return demo.CurrentTime;
    return static_cast<int32_t>(Tick() - demo.StartTick + static_cast<uint32_t>(demo.TimeOffset));
}
