/*
 * Returns milliseconds from the replaceable source, or from the steady clock while none is set.
 */
#include "platform/tick.h"

#include <chrono>

namespace {
TickSource g_source = nullptr;
void* g_user = nullptr;

// Unsigned subtraction of two ticks holds across the wrap: 5 - 4294967290 gives 11.
uint32_t steadyTick(void*) {
    using namespace std::chrono;
    const auto ms = duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count();
    return static_cast<uint32_t>(ms);  // wraps at 2^32 like the system tick
}
}  // namespace

uint32_t TimeGetTime() { return g_source ? g_source(g_user) : steadyTick(nullptr); }

void SetTickSource(TickSource source, void* user) {
    g_source = source;
    g_user = user;
}

void BeginTimerPeriod() {}
void EndTimerPeriod() {}
