/*
 * Runs a program as a child process and reports its output and how it ended. The child sets up its
 * streams, folder and environment before it becomes the program; the parent reads the pipe to its
 * end and then collects the status.
 */
#include "programs/release/run_command.h"

#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <string_view>

// `argv` must hold at least the program's name. A program that cannot be run after the fork gives
// status 127, not -1.
CommandResult runCommand(const std::vector<std::string>& argv, const CommandDesc& desc) {
    CommandResult result;
    int out[2] = {-1, -1};
    if (!desc.passThrough && pipe2(out, O_CLOEXEC) != 0) {
        result.output = std::string("cannot make a pipe: ") + std::strerror(errno) + "\n";
        return result;
    }
    std::vector<char*> args;
    for (const std::string& arg : argv) args.push_back(const_cast<char*>(arg.c_str()));
    args.push_back(nullptr);
    const pid_t child = fork();
    if (child == 0) {
        if (!desc.passThrough) {
            dup2(out[1], STDOUT_FILENO);
            dup2(out[1], STDERR_FILENO);
        }
        if (!desc.workDir.empty() && chdir(desc.workDir.c_str()) != 0) {
            const std::string message = "cannot enter " + desc.workDir + ": " + std::strerror(errno) + "\n";
            (void)!write(STDERR_FILENO, message.data(), message.size());
            // _exit, not exit: the child has copies of the parent's unflushed stdio buffers, which
            // exit would write a second time.
            _exit(127);
        }
        for (const std::string& setting : desc.environment) putenv(const_cast<char*>(setting.c_str()));
        execvp(args[0], args.data());
        const std::string message = "cannot run " + argv[0] + ": " + std::strerror(errno) + "\n";
        (void)!write(STDERR_FILENO, message.data(), message.size());
        _exit(127);
    }
    // While the parent holds a write end, the read below would never see the end of the output.
    if (!desc.passThrough) close(out[1]);
    if (child < 0) {
        result.output = std::string("cannot start ") + argv[0] + ": " + std::strerror(errno) + "\n";
        if (!desc.passThrough) close(out[0]);
        return result;
    }
    if (!desc.passThrough) {
        char buffer[8192];
        ssize_t got;
        // Drained before waitpid: a child that fills the pipe would block, and the wait would
        // never end.
        while ((got = read(out[0], buffer, sizeof buffer)) > 0 || (got < 0 && errno == EINTR))
            if (got > 0) result.output.append(buffer, static_cast<size_t>(got));
        close(out[0]);
    }
    int status = 0;
    while (waitpid(child, &status, 0) < 0 && errno == EINTR) {
    }
    // A program ended by signal 9 gives 128 + 9 = 137.
    result.status = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    return result;
}

bool onPath(const std::string& program) {
    const char* path = std::getenv("PATH");
    std::string_view rest = path ? path : "/usr/bin:/bin";
    while (true) {
        const size_t colon = rest.find(':');
        const std::string dir(rest.substr(0, colon));
        // An empty entry means the working folder: ":/usr/bin" tries "./strip", then
        // "/usr/bin/strip".
        if (access(((dir.empty() ? "." : dir) + "/" + program).c_str(), X_OK) == 0) return true;
        if (colon == std::string_view::npos) return false;
        rest.remove_prefix(colon + 1);
    }
}
