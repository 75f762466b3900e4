#include "platform/signals/exit_on_signal.h"

#include <fcntl.h>
#include <unistd.h>

#include <cstdio>

namespace {

// What the handler needs, prepared before it is installed: it may only make calls that are safe
// in a signal handler, which rules out formatting a path or allocating.
constexpr int kMaxChildren = 256;
pid_t guardedProcess = 0;   // a process forked meanwhile inherits the handler but is not this one
char childrenPath[64];      // /proc/<pid>/task/<tid>/children of the guarding thread
pid_t childrenBefore[kMaxChildren];
int childrenBeforeCount = 0;
bool childrenKnown = false;  // the list could be read and fitted

// The process ids listed in `path`, which holds numbers separated by spaces. -1 when the file
// cannot be read or holds more than `capacity`.
int readChildren(const char* path, pid_t* pids, int capacity) {
    const int fd = open(path, O_RDONLY | O_CLOEXEC);
    if (fd < 0) return -1;
    char text[4096];
    ssize_t length = 0;
    for (ssize_t got; length < static_cast<ssize_t>(sizeof text) &&
                      (got = read(fd, text + length, sizeof text - length)) != 0;) {
        if (got < 0) {
            close(fd);
            return -1;
        }
        length += got;
    }
    close(fd);
    if (length == static_cast<ssize_t>(sizeof text)) return -1;
    int count = 0;
    pid_t pid = 0;
    bool inNumber = false;
    for (ssize_t i = 0; i <= length; ++i) {
        if (i < length && text[i] >= '0' && text[i] <= '9') {
            pid = pid * 10 + (text[i] - '0');
            inNumber = true;
        } else if (inNumber) {
            if (count == capacity) return -1;
            pids[count++] = pid;
            pid = 0;
            inNumber = false;
        }
    }
    return count;
}

bool wasThereBefore(pid_t pid) {
    for (int i = 0; i < childrenBeforeCount; ++i)
        if (childrenBefore[i] == pid) return true;
    return false;
}

void endProcess(int) {
    if (getpid() == guardedProcess && childrenKnown) {
        pid_t now[kMaxChildren];
        const int count = readChildren(childrenPath, now, kMaxChildren);
        for (int i = 0; i < count; ++i)
            if (!wasThereBefore(now[i])) kill(now[i], SIGKILL);
    }
    _exit(1);
}

// Installs the handler unless the signal was being ignored; `previous` keeps what was there.
void catchSignal(int number, struct sigaction& previous) {
    sigaction(number, nullptr, &previous);
    if (previous.sa_handler == SIG_IGN) return;
    struct sigaction action {};
    action.sa_handler = endProcess;
    sigemptyset(&action.sa_mask);
    sigaddset(&action.sa_mask, SIGINT);
    sigaddset(&action.sa_mask, SIGTERM);
    sigaction(number, &action, nullptr);
}

}  // namespace

ExitOnSignal::ExitOnSignal() {
    guardedProcess = getpid();
    std::snprintf(childrenPath, sizeof childrenPath, "/proc/%d/task/%ld/children", static_cast<int>(guardedProcess),
                  static_cast<long>(gettid()));
    childrenBeforeCount = readChildren(childrenPath, childrenBefore, kMaxChildren);
    childrenKnown = childrenBeforeCount >= 0;
    catchSignal(SIGINT, previousInterrupt_);
    catchSignal(SIGTERM, previousTerminate_);
}

ExitOnSignal::~ExitOnSignal() {
    sigaction(SIGINT, &previousInterrupt_, nullptr);
    sigaction(SIGTERM, &previousTerminate_, nullptr);
}
