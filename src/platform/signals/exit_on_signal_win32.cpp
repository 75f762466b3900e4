// On Windows a console's Ctrl+C, Ctrl+Break or closing reaches a process as a console control
// event, handled on a thread of its own. SDL's handler (through the C library's SIGINT) only
// queues a quit event, which nobody reads while a message box waits; so while the guard lives,
// a handler of its own, called before SDL's, ends the process at once. Nothing is cleaned up, as
// _exit does on Linux: the main thread is still inside the box.
#include "platform/signals/exit_on_signal.h"

#include <windows.h>

namespace {

BOOL WINAPI endProcess(DWORD event) {
    if (event != CTRL_C_EVENT && event != CTRL_BREAK_EVENT && event != CTRL_CLOSE_EVENT) return FALSE;
    TerminateProcess(GetCurrentProcess(), 1);
    return TRUE;
}

}  // namespace

ExitOnSignal::ExitOnSignal() { SetConsoleCtrlHandler(endProcess, TRUE); }
ExitOnSignal::~ExitOnSignal() { SetConsoleCtrlHandler(endProcess, FALSE); }
