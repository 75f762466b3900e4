// The crash report on Windows: an unhandled-exception filter, which runs when no handler of the
// program or of a plug-in took the exception, so it sees exactly the faults that end the process.
#include <windows.h>

#include <io.h>

#include "platform/signals/fatal_signal.h"

namespace {
const char* g_program = "";
FatalSignalDescriber g_describe = nullptr;
FatalSignalKeeper g_keep = nullptr;
DWORD g_thread = 0;
volatile LONG g_reporting = 0;  // a fault while reporting is not reported again

struct Caught {
    DWORD code;
    const char* name;
};
constexpr Caught kExceptions[] = {
    {EXCEPTION_ACCESS_VIOLATION, "EXCEPTION_ACCESS_VIOLATION (invalid memory access)"},
    {EXCEPTION_IN_PAGE_ERROR, "EXCEPTION_IN_PAGE_ERROR (bus error)"},
    {EXCEPTION_INT_DIVIDE_BY_ZERO, "EXCEPTION_INT_DIVIDE_BY_ZERO (arithmetic fault)"},
    {EXCEPTION_INT_OVERFLOW, "EXCEPTION_INT_OVERFLOW (arithmetic fault)"},
    {EXCEPTION_FLT_DIVIDE_BY_ZERO, "EXCEPTION_FLT_DIVIDE_BY_ZERO (arithmetic fault)"},
    {EXCEPTION_FLT_INVALID_OPERATION, "EXCEPTION_FLT_INVALID_OPERATION (arithmetic fault)"},
    {EXCEPTION_ILLEGAL_INSTRUCTION, "EXCEPTION_ILLEGAL_INSTRUCTION (illegal instruction)"},
    {EXCEPTION_PRIV_INSTRUCTION, "EXCEPTION_PRIV_INSTRUCTION (illegal instruction)"},
    {EXCEPTION_STACK_OVERFLOW, "EXCEPTION_STACK_OVERFLOW (stack overflow)"},
    {EXCEPTION_BREAKPOINT, "EXCEPTION_BREAKPOINT (trap)"},
};

const char* exceptionName(DWORD code) {
    for (const Caught& caught : kExceptions)
        if (caught.code == code) return caught.name;
    return nullptr;
}

LONG WINAPI onUnhandledException(EXCEPTION_POINTERS* exception) {
    const EXCEPTION_RECORD* record = exception ? exception->ExceptionRecord : nullptr;
    if (!record || GetCurrentThreadId() != g_thread || InterlockedExchange(&g_reporting, 1) != 0)
        return EXCEPTION_CONTINUE_SEARCH;
    SignalText text(g_program);
    if (!g_describe || !g_describe(text)) return EXCEPTION_CONTINUE_SEARCH;
    const char* name = exceptionName(record->ExceptionCode);
    text.line().add("  ");
    if (name)
        text.add(name);
    else
        text.add("exception ").hex(record->ExceptionCode);
    if (record->ExceptionCode == EXCEPTION_ACCESS_VIOLATION && record->NumberParameters >= 2)
        text.add(" at address ").hex(static_cast<uintptr_t>(record->ExceptionInformation[1]));
    const auto pc = reinterpret_cast<uintptr_t>(record->ExceptionAddress);
    text.line().add("  ");
    if (const char* object = LoadedObjectAt(pc)) {
        HMODULE module = nullptr;
        GetModuleHandleExA(GET_MODULE_HANDLE_EX_FLAG_FROM_ADDRESS | GET_MODULE_HANDLE_EX_FLAG_UNCHANGED_REFCOUNT,
                           reinterpret_cast<const char*>(pc), &module);
        text.add("in ").add(object).add(" (+").hex(pc - reinterpret_cast<uintptr_t>(module)).add("), ");
    } else {
        text.add("in an object not known to have been loaded, ");
    }
    text.add("instruction at ").hex(pc);
    text.write(2);  // standard error
    if (g_keep) g_keep(text);
    // The process ends now, with the exception's code as its exit code, as an unhandled fault
    // ends it; no debugger is started.
    return EXCEPTION_EXECUTE_HANDLER;
}
}  // namespace

void SetFatalSignalKeeper(FatalSignalKeeper keep) { g_keep = keep; }

// The system knows every module's address range at any time, so there is nothing to note.
void NoteLoadedObjects() {}

const char* LoadedObjectAt(uintptr_t address) {
    static char name[MAX_PATH * 2];
    HMODULE module = nullptr;
    if (!GetModuleHandleExA(GET_MODULE_HANDLE_EX_FLAG_FROM_ADDRESS | GET_MODULE_HANDLE_EX_FLAG_UNCHANGED_REFCOUNT,
                            reinterpret_cast<const char*>(address), &module))
        return nullptr;
    const DWORD length = GetModuleFileNameA(module, name, sizeof name);
    return length > 0 && length < sizeof name ? name : nullptr;
}

void InstallFatalSignalReport(const char* program, FatalSignalDescriber describe) {
    if (g_describe) return;
    g_program = program;
    g_describe = describe;
    g_thread = GetCurrentThreadId();
    // No crash dialog: the report on standard error is the message, and the run ends.
    SetErrorMode(GetErrorMode() | SEM_NOGPFAULTERRORBOX);
    SetUnhandledExceptionFilter(onUnhandledException);
}
