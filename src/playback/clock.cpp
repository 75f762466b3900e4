// The demo clock: milliseconds of the demo's tick (playback/demo_tick.h) since Start, shifted by
// the offset SetTime sets.
#include "playback/demo.h"
#include "platform/time/tick.h"

void TDemo::Start() {
    Running = true;
    StartTick = tick_();
}

void TDemo::UpdateTime() {
    if (!Running) return;
    LastTick = tick_();
    // Unsigned arithmetic wraps like the 32-bit tick, so the difference stays right across the
    // tick's wrap; the sum is read back as a signed 32-bit time.
    CurrentTime = timeAtTick(LastTick);
}

int32_t TDemo::timeAtTick(uint32_t tick) const {
    return static_cast<int32_t>(tick - StartTick + static_cast<uint32_t>(TimeOffset));
}

uint32_t TDemo::tickAtTime(int32_t milliseconds) const {
    return StartTick + static_cast<uint32_t>(milliseconds) - static_cast<uint32_t>(TimeOffset);
}

void TDemo::SetTime(int32_t milliseconds) {
    TimeOffset = milliseconds;  // shifts the demo time; the clock is not restarted
    if (Sound.Loaded()) Sound.SetTime(milliseconds);
}
