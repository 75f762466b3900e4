/*
 * Registers itself as the demo tick source while it lives, answering with now_.
 */
#include "stepped_clock.h"

#include "platform/tick.h"

SteppedClock::SteppedClock() {
    SetDemoTickSource([](void* self) { return static_cast<SteppedClock*>(self)->now_; }, this);
}

SteppedClock::~SteppedClock() { SetDemoTickSource(nullptr, nullptr); }
