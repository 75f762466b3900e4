// report_target.h: what InstallFatalSignalReport noted, for the other reports of this folder
// (stall_watch.h) to write as the crash report writes. Private to platform/signals.
#pragma once

#include <sys/types.h>

#include "platform/signals/fatal_signal.h"

struct ReportTarget {
    const char* program = nullptr;  // null: no report installed
    FatalSignalKeeper keep = nullptr;
    pid_t thread = 0;               // the thread reported on
};
ReportTarget InstalledReportTarget();
