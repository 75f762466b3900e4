/*
 * Milliseconds come from the source set here, or from SystemTick while it is null.
 */
#include "platform/time/tick.h"

namespace {
TickSource g_source = nullptr;
void* g_user = nullptr;
}  // namespace

uint32_t TimeGetTime() { return g_source ? g_source(g_user) : SystemTick(); }

void SetTickSource(TickSource source, void* user) {
    g_source = source;
    g_user = user;
}
