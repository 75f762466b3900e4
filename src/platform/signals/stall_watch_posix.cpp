#include "platform/signals/stall_watch.h"

#include <signal.h>
#include <unistd.h>

#include <chrono>
#include <cmath>

#include "platform/signals/report_target.h"

namespace {
// What the handler needs, set before the signal can come (one watch at a time).
pid_t g_thread = 0;
FatalSignalDescriber g_describe = nullptr;
int64_t g_seconds = 0;
int g_exitCode = 2;

void onStall(int) {
    const ReportTarget target = InstalledReportTarget();  // the keeper as it is now
    if (!g_describe || !target.program) return;
    SignalText text(target.program);
    if (!g_describe(text)) return;  // not stuck in anything it knows of: go on
    text.line().add("  nothing came back for ").number(g_seconds).add(" s");
    text.write(STDERR_FILENO);
    if (target.keep) target.keep(text);
    _exit(g_exitCode);
}
}  // namespace

StallWatch::StallWatch(const StallWatchDesc& desc) : desc_(desc) {
    const ReportTarget target = InstalledReportTarget();
    if (desc_.seconds <= 0 || !desc_.describe || !target.program) return;
    g_thread = target.thread;
    g_describe = desc_.describe;
    g_seconds = std::llround(desc_.seconds);
    g_exitCode = desc_.exitCode;
    struct sigaction action {};
    action.sa_handler = onStall;
    sigemptyset(&action.sa_mask);
    sigaction(SIGUSR2, &action, nullptr);
    thread_ = std::thread([this] { watch(); });
}

StallWatch::~StallWatch() {
    if (!thread_.joinable()) return;
    {
        std::lock_guard lock(mutex_);
        stopping_ = true;
    }
    stop_.notify_all();
    thread_.join();
}

void StallWatch::watch() {
    using Clock = std::chrono::steady_clock;
    const auto limit = std::chrono::duration<double>(desc_.seconds);
    uint64_t seen = progress_.load(std::memory_order_relaxed);
    auto since = Clock::now();
    bool interrupted = false;  // this stall was reported on once; the next needs progress first
    std::unique_lock lock(mutex_);
    while (!stop_.wait_for(lock, std::chrono::milliseconds(100), [this] { return stopping_; })) {
        const uint64_t now = progress_.load(std::memory_order_relaxed);
        if (now != seen) {
            seen = now;
            since = Clock::now();
            interrupted = false;
        } else if (!interrupted && Clock::now() - since >= limit) {
            interrupted = true;
            tgkill(getpid(), g_thread, SIGUSR2);
        }
    }
}
