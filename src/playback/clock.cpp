// The demo clock: milliseconds of the demo tick (platform/tick.h) since Start, shifted by the
// offset SetTime sets.
#include "playback/demo.h"
#include "platform/tick.h"

void TDemo::Start() {
    Running = true;
    StartTick = DemoTimeGetTime();
}

void TDemo::UpdateTime() {
    if (!Running) return;
    LastTick = DemoTimeGetTime();
    // Unsigned arithmetic wraps like the 32-bit tick, so the difference stays right across the
    // tick's wrap; the sum is read back as a signed 32-bit time.
    CurrentTime = static_cast<int32_t>(LastTick - StartTick + static_cast<uint32_t>(TimeOffset));
}

void TDemo::SetTime(int32_t milliseconds) {
    TimeOffset = milliseconds;  // shifts the demo time; the clock is not restarted
    if (Sound.Loaded()) Sound.SetTime(milliseconds);
}
