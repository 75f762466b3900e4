// The crash report on Linux: handlers for the fatal signals.
#include "platform/signals/fatal_signal.h"
#include "platform/signals/report_target.h"

#include <link.h>
#include <signal.h>
#include <ucontext.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

// ---------------------------------------------------------------------------------------------
// The objects loaded, by address range: made outside the handler, which may not allocate, use
// stdio or call dladdr.

namespace {

struct LoadedObject {
    uintptr_t start;  // of its lowest loaded segment
    uintptr_t end;    // past its highest
    uintptr_t base;   // the load address that its own addresses are relative to
    std::string name;
};
using ObjectTable = std::vector<LoadedObject>;

// Read by the handler in the thread that notes objects, so a plain swap of a complete table
// suffices: the handler sees the old table or the new one, never one half made.
std::atomic<const ObjectTable*> g_objects{nullptr};
bool g_installed = false;

int noteObject(dl_phdr_info* info, size_t, void* data) {
    auto& table = *static_cast<ObjectTable*>(data);
    uintptr_t start = UINTPTR_MAX, end = 0;
    for (ElfW(Half) i = 0; i < info->dlpi_phnum; ++i) {
        const ElfW(Phdr)& segment = info->dlpi_phdr[i];
        if (segment.p_type != PT_LOAD) continue;
        start = std::min<uintptr_t>(start, info->dlpi_addr + segment.p_vaddr);
        end = std::max<uintptr_t>(end, info->dlpi_addr + segment.p_vaddr + segment.p_memsz);
    }
    if (start >= end) return 0;
    std::string name = info->dlpi_name ? info->dlpi_name : "";
    if (name.empty()) {  // the program itself
        char path[4096];
        const ssize_t n = readlink("/proc/self/exe", path, sizeof path - 1);
        name = n > 0 ? std::string(path, static_cast<size_t>(n)) : "the program";
    }
    table.push_back({start, end, info->dlpi_addr, std::move(name)});
    return 0;
}

const LoadedObject* objectAt(uintptr_t address) {
    const ObjectTable* table = g_objects.load(std::memory_order_acquire);
    if (!table) return nullptr;
    for (const LoadedObject& object : *table)
        if (address >= object.start && address < object.end) return &object;
    return nullptr;
}

// ---------------------------------------------------------------------------------------------
// The handler.

struct Caught {
    int number;
    const char* name;
};
constexpr Caught kSignals[] = {
    {SIGSEGV, "SIGSEGV (invalid memory access)"}, {SIGBUS, "SIGBUS (bus error)"},
    {SIGFPE, "SIGFPE (arithmetic fault)"},        {SIGILL, "SIGILL (illegal instruction)"},
    {SIGABRT, "SIGABRT (aborted)"},               {SIGTRAP, "SIGTRAP (trap)"},
};
constexpr size_t kSignalCount = sizeof kSignals / sizeof kSignals[0];

const char* g_program = "";
FatalSignalDescriber g_describe = nullptr;
FatalSignalKeeper g_keep = nullptr;
pid_t g_thread = 0;
struct sigaction g_previous[kSignalCount];
volatile sig_atomic_t g_reporting = 0;  // a fault while reporting is not reported again
alignas(16) char g_stack[64 * 1024];

uintptr_t instructionAddress(void* context) {
    const auto* uc = static_cast<const ucontext_t*>(context);
    if (!uc) return 0;
#if defined(__x86_64__)
    return static_cast<uintptr_t>(uc->uc_mcontext.gregs[REG_RIP]);
#elif defined(__i386__)
    return static_cast<uintptr_t>(uc->uc_mcontext.gregs[REG_EIP]);
#elif defined(__aarch64__)
    return static_cast<uintptr_t>(uc->uc_mcontext.pc);
#else
    return 0;
#endif
}

void report(size_t index, siginfo_t* info, void* context) {
    SignalText text(g_program);
    if (!g_describe(text)) return;
    const int number = kSignals[index].number;
    text.line().add("  ").add(kSignals[index].name);
    if ((number == SIGSEGV || number == SIGBUS) && info)
        text.add(" at address ").hex(reinterpret_cast<uintptr_t>(info->si_addr));
    const uintptr_t pc = instructionAddress(context);
    if (pc != 0) {
        text.line().add("  ");
        const LoadedObject* object = objectAt(pc);
        if (object)
            text.add("in ").add(object->name.c_str()).add(" (+").hex(pc - object->base).add("), ");
        else
            text.add("in an object not known to have been loaded, ");
        text.add("instruction at ").hex(pc);
        // The offset is the object's own address, which its line information is written in.
        if (object)
            text.line().add("  the source line: addr2line -f -C -e ").add(object->name.c_str()).add(" ").hex(pc - object->base);
    }
    text.write(STDERR_FILENO);
    if (g_keep) g_keep(text);
}

// Hands the signal on as if no report had been made: to the handler there before, or to the
// default action, which ends the process by this signal.
void passOn(size_t index, siginfo_t* info, void* context) {
    const int number = kSignals[index].number;
    const struct sigaction& previous = g_previous[index];
    sigaction(number, &previous, nullptr);  // from now on the signal goes where it went before
    if (previous.sa_handler == SIG_DFL || previous.sa_handler == SIG_IGN) {
        // Blocked until this handler returns; then the default action ends the process. (A
        // fault would recur anyway when its instruction runs again; a raised signal would not.)
        raise(number);
        return;
    }
    if (previous.sa_flags & SA_SIGINFO)
        previous.sa_sigaction(number, info, context);
    else
        previous.sa_handler(number);
}

void onFatalSignal(int number, siginfo_t* info, void* context) {
    size_t index = 0;
    while (index < kSignalCount && kSignals[index].number != number) ++index;
    if (index == kSignalCount) return;
    if (!g_reporting && g_describe && gettid() == g_thread) {
        g_reporting = 1;
        report(index, info, context);
    }
    passOn(index, info, context);
}

}  // namespace

void NoteLoadedObjects() {
    if (!g_installed) return;
    auto table = std::make_unique<ObjectTable>();
    dl_iterate_phdr(noteObject, table.get());
    // Only the installing thread notes objects and is reported on, so the old table is no
    // longer read once the new one is in place.
    delete g_objects.exchange(table.release(), std::memory_order_acq_rel);
}

const char* LoadedObjectAt(uintptr_t address) {
    const LoadedObject* object = objectAt(address);
    return object ? object->name.c_str() : nullptr;
}

void SetFatalSignalKeeper(FatalSignalKeeper keep) { g_keep = keep; }

ReportTarget InstalledReportTarget() { return g_installed ? ReportTarget{g_program, g_keep, g_thread} : ReportTarget{}; }

void InstallFatalSignalReport(const char* program, FatalSignalDescriber describe) {
    if (g_installed) return;
    g_installed = true;
    g_program = program;
    g_describe = describe;
    g_thread = gettid();
    NoteLoadedObjects();

    // An alternate stack of our own, unless one is set already (a sanitizer sets its own).
    stack_t current{};
    if (sigaltstack(nullptr, &current) == 0 && (current.ss_flags & SS_DISABLE)) {
        stack_t stack{};
        stack.ss_sp = g_stack;
        stack.ss_size = sizeof g_stack;
        sigaltstack(&stack, nullptr);
    }
    for (size_t i = 0; i < kSignalCount; ++i) {
        struct sigaction action {};
        action.sa_sigaction = onFatalSignal;
        action.sa_flags = SA_SIGINFO | SA_ONSTACK;
        sigemptyset(&action.sa_mask);
        sigaction(kSignals[i].number, &action, &g_previous[i]);
    }
}
