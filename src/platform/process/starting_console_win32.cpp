#include "platform/process/starting_console.h"

#include <fcntl.h>
#include <io.h>
#include <windows.h>

#include <cstdint>
#include <cstdio>

namespace {

// A GUI program started from a console gets no standard handles (or null ones); one whose
// streams were redirected gets the file or pipe, which must stay.
bool leadsSomewhere(DWORD which) {
    const HANDLE handle = GetStdHandle(which);
    return handle != nullptr && handle != INVALID_HANDLE_VALUE && GetFileType(handle) != FILE_TYPE_UNKNOWN;
}

// The C library found no valid handle behind the stream when it started. Its descriptor (the
// crash report writes to descriptor 2 itself) is put on the console, and the system's standard
// handle follows, for code that asks the system.
void reopen(FILE* stream, int descriptor, DWORD which) {
    const HANDLE console = CreateFileA("CONOUT$", GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE,
                                       nullptr, OPEN_EXISTING, 0, nullptr);
    if (console == INVALID_HANDLE_VALUE) return;
    const int opened = _open_osfhandle(reinterpret_cast<intptr_t>(console), _O_TEXT);
    if (opened < 0) {
        CloseHandle(console);
        return;
    }
    if (opened != descriptor) {
        _dup2(opened, descriptor);
        _close(opened);
    }
    SetStdHandle(which, reinterpret_cast<HANDLE>(_get_osfhandle(descriptor)));
#ifndef _UCRT
    // Wine's C library leaves the stream of a missing handle with no descriptor at all (-2), and
    // its freopen refuses such a stream, so the stream is told its descriptor here.
    if (stream->_file < 0) stream->_file = descriptor;
#endif
    std::clearerr(stream);
}

}  // namespace

void ReachStartingConsole() {
    // Standard input is left alone: nothing here reads it.
    const bool out = leadsSomewhere(STD_OUTPUT_HANDLE), err = leadsSomewhere(STD_ERROR_HANDLE);
    if (out && err) return;
    // Refused as "access denied" when the process has a console already (Wine gives a GUI program
    // its parent's); that one is used. Any other refusal: double-clicked, no console to reach.
    if (!AttachConsole(ATTACH_PARENT_PROCESS) && GetLastError() != ERROR_ACCESS_DENIED) return;
    if (!out) reopen(stdout, 1, STD_OUTPUT_HANDLE);
    if (!err) reopen(stderr, 2, STD_ERROR_HANDLE);
}
