// The system tick on Windows: the multimedia timer, at a 1 ms period while a demo holds it.
#include <windows.h>
#include <mmsystem.h>

#include "platform/time/tick.h"

uint32_t TimeGetTime() { return timeGetTime(); }

void BeginTimerPeriod() { timeBeginPeriod(1); }
void EndTimerPeriod() { timeEndPeriod(1); }
