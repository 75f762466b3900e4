#include "platform/tick.h"

#include <chrono>

namespace {
TickSource g_source = nullptr;
void* g_user = nullptr;
TickSource g_demoSource = nullptr;
void* g_demoUser = nullptr;
int g_periodRequests = 0;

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

uint32_t DemoTimeGetTime() { return g_demoSource ? g_demoSource(g_demoUser) : TimeGetTime(); }

void SetDemoTickSource(TickSource source, void* user) {
    g_demoSource = source;
    g_demoUser = user;
}

void BeginTimerPeriod() { ++g_periodRequests; }
void EndTimerPeriod() { --g_periodRequests; }
int TimerPeriodRequests() { return g_periodRequests; }
