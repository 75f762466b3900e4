// fatal_signal.h: a report on standard error when the process dies of a fatal signal, written
// from the signal handler itself, and the process then dies as it would have.
//
//     InstallFatalSignalReport("vantor2-player", DescribePluginCall);
//     ... load libraries ...
//     NoteLoadedObjects();  // their address ranges, to name the one a fault lies in
//
// On SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGABRT or SIGTRAP in the thread that installed the report,
// the handler asks the describer what was going on; when it has something to say, the report is
// its lines followed by the signal, the address of the faulting instruction with the object that
// holds it (the program, the plug-in, or a library it called, Mesa for one), and for a memory
// fault the address touched:
//
//     vantor2-player: plug-in 'crasher' crashed in ExecuteDLL      <- the describer's lines
//     vantor2-player:   SIGSEGV (invalid memory access) at address 0x0
//     vantor2-player:   in ./crasher.so (+0x1139), instruction at 0x7f3a1c2b1139
//
// Then the signal goes on to the handler that was there before (a sanitizer's, say) or to the
// default action, so that the process ends by the same signal (exit status 139 for SIGSEGV).
//
// The handler runs on an alternate stack (a stack overflow is a SIGSEGV too) and does only what
// is safe in a signal handler, so it names objects from the address ranges NoteLoadedObjects
// noted beforehand: a library loaded since the last note is reported as unknown.
#pragma once

#include <cstddef>
#include <cstdint>

// Text built in a fixed buffer, in lines that each start with the program's name: what a signal
// handler may do. What does not fit is cut.
class SignalText {
public:
    explicit SignalText(const char* program) : program_(program) {}

    SignalText& line();  // starts a line: "<program>: "
    SignalText& add(const char* text);
    SignalText& add(const char* text, size_t size);
    SignalText& number(int64_t value);
    SignalText& hex(uintptr_t value);  // "0x1f"
    // 'text', cut after `limit` bytes with "...", bytes outside printable ASCII as \xNN.
    SignalText& quoted(const char* text, size_t size, size_t limit);

    void write(int fd) const;  // with a line end after the last line
    const char* data() const { return buffer_; }
    size_t size() const { return size_; }

private:
    void put(char c) {
        if (size_ < sizeof buffer_) buffer_[size_++] = c;
    }
    const char* program_;
    char buffer_[4096];
    size_t size_ = 0;
};

// Writes the lines about what was going on, and returns true, or returns false to stay silent.
// Runs in the signal handler: only what is safe there.
using FatalSignalDescriber = bool (*)(SignalText& text);

// Given each report once it is written to standard error, in the handler (only what is safe
// there): for a program that keeps what it needs to start again after the crash (the preview).
using FatalSignalKeeper = void (*)(const SignalText& report);
void SetFatalSignalKeeper(FatalSignalKeeper keep);

// Installs the handlers, keeping the ones there before, and notes the objects loaded now. Once
// per process; `program` must live as long as it.
void InstallFatalSignalReport(const char* program, FatalSignalDescriber describe);
// Notes the address ranges of every object loaded now. Does nothing until a report is installed.
void NoteLoadedObjects();
// The object noted as holding `address`, or null. (For tests.)
const char* LoadedObjectAt(uintptr_t address);
