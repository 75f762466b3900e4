#include "platform/time/tick.h"

#include <chrono>

// The system tick on Linux: the monotonic clock in milliseconds.
uint32_t TimeGetTime() {
    using namespace std::chrono;
    const auto ms = duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count();
    return static_cast<uint32_t>(ms);  // wraps at 2^32 like the system tick
}

void BeginTimerPeriod() {}
void EndTimerPeriod() {}
