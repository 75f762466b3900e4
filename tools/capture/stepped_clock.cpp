#include "stepped_clock.h"

#include "platform/tick.h"

SteppedClock::SteppedClock() {
    SetTickSource([](void* self) { return static_cast<SteppedClock*>(self)->now_; }, this);
}

SteppedClock::~SteppedClock() { SetTickSource(nullptr, nullptr); }
