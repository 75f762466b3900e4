// The guard around waits that no signal interrupts: inside it SIGINT and SIGTERM end the process
// with code 1 and take along the processes started meanwhile; outside it the handlers are as found.
#include <gtest/gtest.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <csignal>
#include <optional>
#include <thread>

#include "platform/signals/exit_on_signal.h"

namespace {

void recordingHandler(int) {}

// A child that waits for ever, as the process of a message box does.
pid_t startWaitingChild() {
    const pid_t pid = fork();
    if (pid == 0) {
        for (;;) pause();
    }
    return pid;
}

// The status of `pid`, which may still have to be handed to this process as an orphan; nullopt
// when it has not ended within a generous deadline.
std::optional<int> waitForEnd(pid_t pid) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    while (std::chrono::steady_clock::now() < deadline) {
        int status = 0;
        const pid_t got = waitpid(pid, &status, WNOHANG);
        if (got == pid) return status;
        if (got < 0 && errno != ECHILD) return std::nullopt;
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return std::nullopt;
}

TEST(ExitOnSignal, LeavesTheHandlersAsItFoundThemAndIgnoredSignalsIgnored) {
    struct Case { const char* what; void (*handler)(int); };
    for (const Case c : {Case{"a handler", recordingHandler}, Case{"ignored", SIG_IGN}, Case{"default", SIG_DFL}}) {
        for (int number : {SIGINT, SIGTERM}) {
            struct sigaction before {}, found {};
            before.sa_handler = c.handler;
            sigaction(number, &before, nullptr);
            {
                ExitOnSignal guard;
                if (c.handler == SIG_IGN) std::raise(number);  // ends the test binary if caught
            }
            sigaction(number, nullptr, &found);
            EXPECT_EQ(found.sa_handler, c.handler) << c.what << ", signal " << number;
            std::signal(number, SIG_DFL);
        }
    }
}

TEST(ExitOnSignal, ASignalEndsWithCodeOneAndTheChildrenStartedMeanwhile) {
    // Orphans come to this process, which can then see how the guarded process's children ended.
    ASSERT_EQ(prctl(PR_SET_CHILD_SUBREAPER, 1), 0);
    for (int number : {SIGINT, SIGTERM}) {
        int pids[2];
        ASSERT_EQ(pipe(pids), 0);
        const pid_t guarded = fork();
        ASSERT_GE(guarded, 0);
        if (guarded == 0) {
            std::signal(number, SIG_DFL);
            const pid_t before = startWaitingChild();
            ExitOnSignal guard;
            const pid_t meanwhile = startWaitingChild();
            const pid_t children[2] = {before, meanwhile};
            if (write(pids[1], children, sizeof children) != sizeof children) _exit(3);
            kill(getpid(), number);
            _exit(2);  // the signal did not end it
        }
        close(pids[1]);
        pid_t children[2] = {};
        ASSERT_EQ(read(pids[0], children, sizeof children), static_cast<ssize_t>(sizeof children));
        close(pids[0]);

        const std::optional<int> status = waitForEnd(guarded);
        ASSERT_TRUE(status) << "signal " << number;
        EXPECT_TRUE(WIFEXITED(*status) && WEXITSTATUS(*status) == 1) << "signal " << number << ", status " << *status;
        const std::optional<int> meanwhile = waitForEnd(children[1]);
        EXPECT_TRUE(meanwhile && WIFSIGNALED(*meanwhile) && WTERMSIG(*meanwhile) == SIGKILL) << "signal " << number;
        EXPECT_EQ(waitpid(children[0], nullptr, WNOHANG), 0) << "signal " << number << ": a child from before lives on";
        for (pid_t child : children) {
            kill(child, SIGKILL);
            waitpid(child, nullptr, 0);
        }
    }
}

}  // namespace
