// exit_on_signal.h: lets SIGINT and SIGTERM end the process at once while the calling thread
// waits on something that no signal interrupts, such as a message box.
//
//     {
//         ExitOnSignal guard;                  // from here, SIGINT or SIGTERM: exit code 1
//         SDL_ShowSimpleMessageBox(...);       // waits for the user
//     }                                        // the previous handlers again
//
// The processes that the calling thread starts meanwhile (SDL shows its box from one) are killed
// with it, so nothing of the wait stays on the screen; children it had before are left alone. A
// signal that was being ignored stays ignored, as it would be without the guard. On Windows the
// same holds for a console's Ctrl+C, Ctrl+Break and close (its box is shown by the process
// itself, so there is nothing else to end).
#pragma once

#include <csignal>

class ExitOnSignal {
public:
    ExitOnSignal();
    ~ExitOnSignal();
    ExitOnSignal(const ExitOnSignal&) = delete;
    ExitOnSignal& operator=(const ExitOnSignal&) = delete;

#ifndef _WIN32
private:
    struct sigaction previousInterrupt_ {};
    struct sigaction previousTerminate_ {};
#endif
};
