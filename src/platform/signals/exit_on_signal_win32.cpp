// On Windows no signal reaches a program that waits in a message box: a console's Ctrl+C ends
// it through the system's own handler, so the guard has nothing to do.
#include "platform/signals/exit_on_signal.h"

ExitOnSignal::ExitOnSignal() {}
ExitOnSignal::~ExitOnSignal() {}
