#include "programs/capture/background_priority.h"

#include <sys/resource.h>

namespace {
// Low enough for the renderer to win every core it asks for, not so low as SCHED_IDLE, whose
// threads a busy machine would leave with almost nothing.
constexpr int kNiceness = 10;
}  // namespace

void LowerThisThreadsPriority() {
    // On Linux the niceness belongs to the thread (PRIO_PROCESS with 0 is the caller) and new
    // threads inherit it. Failing leaves the priority as it was, which only costs speed.
    setpriority(PRIO_PROCESS, 0, kNiceness);
}
