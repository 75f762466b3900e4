#include "programs/preview/session_keeper.h"

#include <signal.h>
#include <sys/mman.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <new>
#include <system_error>

#include "platform/signals/fatal_signal.h"
#include "plugins/plugin_call.h"

namespace {
KeptSession* g_kept = nullptr;
volatile sig_atomic_t g_child = 0;
volatile sig_atomic_t g_stopping = 0;  // a signal asked the parent to end: no restart

constexpr int kForwarded[] = {SIGINT, SIGTERM, SIGHUP};
// A preview stuck in a plug-in call reads no quit request; after this long it is killed.
constexpr unsigned kEndGraceSeconds = 5;

void forward(int number) {
    g_stopping = 1;
    if (g_child > 0) {
        kill(static_cast<pid_t>(g_child), number);
        alarm(kEndGraceSeconds);
    }
}

void endStuckChild(int) {
    if (g_child > 0) kill(static_cast<pid_t>(g_child), SIGKILL);
}

void setForwarded(void (*handler)(int)) {
    for (int number : kForwarded) {
        struct sigaction action {};
        action.sa_handler = handler;
        sigemptyset(&action.sa_mask);
        sigaction(number, &action, nullptr);
    }
}

// Ends the parent as the child ended.
[[noreturn]] void endAs(int status) {
    if (WIFEXITED(status)) _exit(WEXITSTATUS(status));
    const int number = WTERMSIG(status);
    signal(number, SIG_DFL);
    raise(number);
    _exit(128 + number);
}
}  // namespace

std::vector<std::string> KeptSession::leftOutNames() const {
    std::vector<std::string> names;
    for (int32_t i = 0; i < leftOutCount; ++i) names.emplace_back(leftOut[i]);
    return names;
}

void KeptSession::takeBack(const std::string& name) {
    for (int32_t i = 0; i < leftOutCount; ++i) {
        if (name != leftOut[i]) continue;
        std::memmove(leftOut[i], leftOut[i + 1], static_cast<size_t>(leftOutCount - i - 1) * kNameSize);
        --leftOutCount;
        return;
    }
}

std::vector<std::string> KeptSession::reportLines() const {
    std::vector<std::string> lines;
    const std::string text(report, static_cast<size_t>(reportSize));
    for (size_t at = 0; at < text.size();) {
        size_t end = text.find('\n', at);
        if (end == std::string::npos) end = text.size();
        std::string line = text.substr(at, end - at);
        if (const size_t colon = line.find(": "); colon != std::string::npos && line.find(' ') > colon) line.erase(0, colon + 2);
        if (!line.empty()) lines.push_back(std::move(line));
        at = end + 1;
    }
    return lines;
}

KeptSession& KeepSession() {
    static KeptSession own;  // when nothing can be kept
    void* shared = mmap(nullptr, sizeof(KeptSession), PROT_READ | PROT_WRITE, MAP_SHARED | MAP_ANONYMOUS, -1, 0);
    if (shared == MAP_FAILED) return *(g_kept = &own);
    g_kept = new (shared) KeptSession();
    const pid_t parent = getpid();
    setForwarded(forward);
    signal(SIGALRM, endStuckChild);
    for (;;) {
        g_kept->crashed = false;
        const pid_t child = fork();
        if (child < 0) {
            setForwarded(SIG_DFL);
            if (g_kept->restarts == 0) return *g_kept;  // runs here, unkept
            _exit(1);
        }
        if (child == 0) {
            setForwarded(SIG_DFL);
            signal(SIGALRM, SIG_DFL);
            prctl(PR_SET_PDEATHSIG, SIGKILL);
            if (getppid() != parent) _exit(1);  // the parent went before the line above
            return *g_kept;
        }
        g_child = child;
        if (g_stopping) kill(child, SIGTERM);  // asked to end before the child could be told
        int status = 0;
        while (waitpid(child, &status, 0) < 0 && errno == EINTR) {
        }
        g_child = 0;
        if ((g_kept->crashed || !WIFEXITED(status)) && g_kept->copies[0]) {  // the run had no time to remove it
            std::error_code ignored;
            std::filesystem::remove_all(g_kept->copies, ignored);
            g_kept->copies[0] = '\0';
        }
        // Only the crash report's handler sets `crashed`; the run may still end by an exit (a
        // sanitizer's handler, to which the report hands the signal on, exits).
        if (!g_kept->crashed || g_stopping) endAs(status);
        ++g_kept->restarts;
    }
}

void KeepCrash(const SignalText& report) {
    KeptSession* kept = g_kept;
    const char* plugin = PluginOfCallInProgress();
    if (!kept || !plugin) return;
    // Started again only with the plug-in left out: a plug-in that could not be would crash again.
    for (int32_t i = 0; i < kept->leftOutCount; ++i)
        if (std::strcmp(kept->leftOut[i], plugin) == 0) return;
    const size_t length = std::strlen(plugin);
    if (kept->leftOutCount >= KeptSession::kMaxLeftOut || length >= KeptSession::kNameSize) return;
    std::memcpy(kept->leftOut[kept->leftOutCount], plugin, length + 1);
    ++kept->leftOutCount;
    kept->crashTime = pluginCallInProgress().time ? *pluginCallInProgress().time : 0;
    const size_t size = report.size() < sizeof kept->report ? report.size() : sizeof kept->report;
    std::memcpy(kept->report, report.data(), size);
    kept->reportSize = static_cast<int32_t>(size);
    kept->crashed = true;
}
