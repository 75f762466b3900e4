#include "platform/modules/module_probe.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstring>

#include "platform/modules/module_loader.h"

namespace {
void writeAll(int fd, const std::string& text) {
    for (size_t done = 0; done < text.size();) {
        const ssize_t n = ::write(fd, text.data() + done, text.size() - done);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return;
        done += static_cast<size_t>(n);
    }
}

// The child: loads the module and writes what it found, one item a line: "loaded" or
// "refused", the loader's reason, then each export it has. Never returns.
[[noreturn]] void probeInChild(int out, std::string_view writtenName, const std::vector<std::string>& exportNames) {
    // What a module prints while it loads would mix with the caller's output.
    const int devNull = ::open("/dev/null", O_RDWR | O_CLOEXEC);
    if (devNull >= 0) {
        dup2(devNull, STDOUT_FILENO);
        dup2(devNull, STDERR_FILENO);
    }
    // A module that faults while loading must end the child by its signal, whatever handler the
    // caller had installed (a crash report, a sanitizer's), so that the crash is seen as one.
    for (int fatal : {SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGABRT, SIGTRAP}) signal(fatal, SIG_DFL);
    std::string why;
    void* module = OpenModule(writtenName, &why);
    std::string report = module ? "loaded\n\n" : "refused\n";
    if (!module) {
        for (char& c : why)
            if (c == '\n') c = ' ';
        report += why + "\n";
    }
    if (module)
        for (const std::string& name : exportNames)
            if (ModuleSymbol(module, name.c_str())) report += name + "\n";
    writeAll(out, report);
    _exit(0);
}

std::string describeStatus(int status) {
    if (WIFSIGNALED(status)) {
        const int sig = WTERMSIG(status);
        const char* name = sigabbrev_np(sig);
        return std::string("crashed while loading (signal ") + std::to_string(sig) + (name ? std::string(", SIG") + name : "") +
               ": " + strsignal(sig) + ")";
    }
    if (WIFEXITED(status)) return "ended the process while loading (exit status " + std::to_string(WEXITSTATUS(status)) + ")";
    return "stopped while loading";
}
}  // namespace

ModuleProbe ProbeModule(std::string_view writtenName, const std::vector<std::string>& exportNames, int timeLimitMs) {
    ModuleProbe probe;
    const FoundFile file = FindModule(writtenName);
    probe.found = file.found;
    probe.path = file.path;
    probe.caseDiffers = file.caseDiffers;

    int fds[2];
    if (pipe2(fds, O_CLOEXEC) != 0) {
        probe.error = std::string("cannot make a pipe: ") + std::strerror(errno);
        return probe;
    }
    const pid_t child = fork();
    if (child < 0) {
        probe.error = std::string("cannot start a process: ") + std::strerror(errno);
        ::close(fds[0]);
        ::close(fds[1]);
        return probe;
    }
    if (child == 0) {
        ::close(fds[0]);
        probeInChild(fds[1], writtenName, exportNames);
    }
    ::close(fds[1]);

    // Read until the child closes its end, or the time is up.
    std::string report;
    bool hung = false;
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeLimitMs);
    for (;;) {
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
        if (left.count() <= 0) {
            hung = true;
            break;
        }
        pollfd p{fds[0], POLLIN, 0};
        const int ready = poll(&p, 1, static_cast<int>(left.count()));
        if (ready < 0 && errno == EINTR) continue;
        if (ready <= 0) continue;  // the deadline is checked above
        char buffer[4096];
        const ssize_t n = ::read(fds[0], buffer, sizeof buffer);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) break;
        report.append(buffer, static_cast<size_t>(n));
    }
    ::close(fds[0]);
    if (hung) kill(child, SIGKILL);
    int status = 0;
    while (waitpid(child, &status, 0) < 0 && errno == EINTR) {
    }

    if (hung) {
        probe.outcome = ModuleProbe::Outcome::Hung;
        probe.error = "hung: still loading after " + std::to_string(timeLimitMs / 1000) + " s";
        return probe;
    }
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
        probe.outcome = ModuleProbe::Outcome::Crashed;
        probe.error = describeStatus(status);
        return probe;
    }
    std::vector<std::string> lines;
    for (size_t from = 0; from < report.size();) {
        const size_t end = report.find('\n', from);
        if (end == std::string::npos) break;
        lines.push_back(report.substr(from, end - from));
        from = end + 1;
    }
    if (lines.size() < 2 || (lines[0] != "loaded" && lines[0] != "refused")) {
        probe.outcome = ModuleProbe::Outcome::Crashed;
        probe.error = "ended the process while loading";
        return probe;
    }
    probe.outcome = lines[0] == "loaded" ? ModuleProbe::Outcome::Loaded : ModuleProbe::Outcome::NotLoaded;
    probe.error = lines[1];
    probe.exports.assign(lines.begin() + 2, lines.end());
    return probe;
}
