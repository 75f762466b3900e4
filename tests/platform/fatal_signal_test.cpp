// The fatal-signal report: the text it builds without allocating, and, in child processes that
// really fault, that it reports only when the describer has something to say and only for the
// installing thread, and that the signal then goes on where it went before: to a handler there
// first (a sanitizer's), or to the default action, which ends the process by the signal.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <cstring>
#include <string>
#include <thread>

#include "platform/signals/fatal_signal.h"
#include "tests/support/processes/under_asan.h"

namespace {

TEST(SignalText, WritesNumbersAndQuotedTextWithoutAllocating) {
    SignalText text("prog");
    text.line().number(0).add(" ").number(-42).add(" ").number(INT64_MIN).add(" ").hex(0).add(" ").hex(0xbeef);
    text.line().quoted("a\tb\xff", 4, 10).add(" ").quoted("abcdef", 6, 3).add(" ").quoted(nullptr, 5, 3);
    EXPECT_EQ(std::string(text.data(), text.size()),
              "prog: 0 -42 -9223372036854775808 0x0 0xbeef\nprog: 'a\\x09b\\xFF' 'abc...' ''");

    SignalText full("p");
    for (int i = 0; i < 10000; ++i) full.add("x");
    EXPECT_EQ(full.size(), 4096u) << "what does not fit is cut";
}

volatile int* volatile g_nowhere = nullptr;
bool g_say = true;

bool describe(SignalText& text) {
    if (!g_say) return false;
    text.line().add("what went on");
    return true;
}

void previousHandler(int, siginfo_t*, void*) {
    static const char kText[] = "previous handler\n";
    (void)!write(STDERR_FILENO, kText, sizeof kText - 1);
    _exit(42);
}

enum class Before { Default, Handler };
enum class Where { ThisThread, OtherThread };

struct Outcome {
    int status;
    std::string standardError;
};

// A real fault: the undefined-behaviour check of the sanitizer build would stop the null store
// before it faults.
__attribute__((no_sanitize("undefined"))) void writeThroughNull() { *g_nowhere = 1; }

// Forks a child that installs the report (after a handler of its own, when asked) and writes
// through a null pointer.
Outcome crashInChild(Before before, Where where, bool say) {
    int pipeEnds[2];
    EXPECT_EQ(pipe(pipeEnds), 0);
    const pid_t pid = fork();
    if (pid == 0) {
        dup2(pipeEnds[1], STDERR_FILENO);
        if (before == Before::Handler) {
            struct sigaction action {};
            action.sa_sigaction = previousHandler;
            action.sa_flags = SA_SIGINFO;
            sigaction(SIGSEGV, &action, nullptr);
        }
        g_say = say;
        InstallFatalSignalReport("test", describe);
        if (where == Where::OtherThread)
            std::thread(writeThroughNull).join();
        else
            writeThroughNull();
        _exit(0);
    }
    close(pipeEnds[1]);
    Outcome outcome{};
    char buffer[4096];
    for (ssize_t n; (n = read(pipeEnds[0], buffer, sizeof buffer)) > 0;) outcome.standardError.append(buffer, n);
    close(pipeEnds[0]);
    waitpid(pid, &outcome.status, 0);
    return outcome;
}

TEST(FatalSignalReport, ReportsThenHandsTheSignalOn) {
    const struct {
        const char* what;
        Before before;
        Where where;
        bool say;
        bool reported;
    } cases[] = {
        {"default action", Before::Default, Where::ThisThread, true, true},
        {"a handler there before", Before::Handler, Where::ThisThread, true, true},
        {"nothing to say", Before::Default, Where::ThisThread, false, false},
        {"another thread", Before::Handler, Where::OtherThread, true, false},
    };
    for (const auto& c : cases) {
        const Outcome outcome = crashInChild(c.before, c.where, c.say);
        const std::string& err = outcome.standardError;
        const size_t report = err.find("test: what went on\ntest:   SIGSEGV (invalid memory access) at address 0x0\n"
                                       "test:   in ");
        EXPECT_EQ(report != std::string::npos, c.reported) << c.what << ":\n" << err;
        if (c.reported) {
            EXPECT_NE(err.find("), instruction at 0x", report), std::string::npos) << c.what << ":\n" << err;
        }
        if (c.before == Before::Handler) {
            EXPECT_TRUE(WIFEXITED(outcome.status) && WEXITSTATUS(outcome.status) == 42) << c.what;
            EXPECT_NE(err.find("previous handler\n", report == std::string::npos ? 0 : report), std::string::npos)
                << c.what << ": the handler there before runs after the report:\n" << err;
        } else {
#ifndef VANTOR_UNDER_ASAN  // AddressSanitizer's own handler was there before
            EXPECT_TRUE(WIFSIGNALED(outcome.status) && WTERMSIG(outcome.status) == SIGSEGV) << c.what;
#endif
        }
    }
}

TEST(FatalSignalReport, NamesTheObjectsLoaded) {
    InstallFatalSignalReport("test", describe);  // (in this process: nothing here faults)
    // (getpid: a function of the C library that no sanitizer puts its own in place of)
    const char* libc = LoadedObjectAt(reinterpret_cast<uintptr_t>(&getpid));
    ASSERT_NE(libc, nullptr);
    EXPECT_NE(std::string(libc).find("libc.so"), std::string::npos) << libc;
    const char* program = LoadedObjectAt(reinterpret_cast<uintptr_t>(&describe));
    ASSERT_NE(program, nullptr);
    EXPECT_NE(std::string(program).find("fatal_signal_test"), std::string::npos) << program;
    EXPECT_EQ(LoadedObjectAt(0), nullptr);
}

}  // namespace
