/*
 * Runs Xvfb and, on request, openbox as child processes, and makes the caller wait until each is
 * ready for use. The server reports its display number through a pipe, and that number becomes the
 * name passed to the window manager as DISPLAY. An empty name marks a server that did not start,
 * and startWindowManager then refuses to run. The destructor ends and reaps both children.
 */
#include "tests/support/displays/private_x_server.h"

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <fcntl.h>
#include <poll.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <csignal>
#include <cstdlib>
#include <string>
#include <thread>
#include <vector>

extern char** environ;

namespace {

using Clock = std::chrono::steady_clock;

Clock::time_point after(double seconds) {
    return Clock::now() + std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(seconds));
}

// Starts a program with its output discarded; `display` set: as DISPLAY in its environment.
pid_t spawn(std::vector<std::string> arguments, const std::string& display = "") {
    // An inherited DISPLAY is left out when a new one is given, so the child finds a single entry.
    std::vector<std::string> envText;
    for (char** e = environ; *e; ++e)
        if (std::string(*e).rfind("DISPLAY=", 0) != 0 || display.empty()) envText.emplace_back(*e);
    if (!display.empty()) envText.push_back("DISPLAY=" + display);
    // These point into the strings above, so they are collected only once envText is complete: a
    // later push_back could move the strings and leave the pointers dangling.
    std::vector<char*> envp, argv;
    for (std::string& e : envText) envp.push_back(e.data());
    envp.push_back(nullptr);
    for (std::string& a : arguments) argv.push_back(a.data());
    argv.push_back(nullptr);

    posix_spawn_file_actions_t files;
    posix_spawn_file_actions_init(&files);
    posix_spawn_file_actions_addopen(&files, 1, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&files, 2, "/dev/null", O_WRONLY, 0);
    pid_t pid = -1;
    if (posix_spawnp(&pid, argv[0], &files, nullptr, argv.data(), envp.data()) != 0) pid = -1;
    posix_spawn_file_actions_destroy(&files);
    return pid;
}

void stop(pid_t& pid) {
    // To kill(), 0 means the whole process group and -1 every process it may signal, so neither
    // may get past here.
    if (pid <= 0) return;
    kill(pid, SIGTERM);
    // SIGTERM ends both programs at once; a hung one is killed after a generous wait.
    const auto deadline = after(30);
    // With WNOHANG, 0 means the child still runs. Its own pid means it has ended and been reaped,
    // and -1 that there is nothing to wait for; both end the loop.
    while (waitpid(pid, nullptr, WNOHANG) == 0) {
        if (Clock::now() > deadline) {
            kill(pid, SIGKILL);
            waitpid(pid, nullptr, 0);
            break;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    pid = -1;
}

// The window that _NET_SUPPORTING_WM_CHECK names on the root window, or 0.
Window supportingWmCheck(Display* d) {
    const Atom check = XInternAtom(d, "_NET_SUPPORTING_WM_CHECK", False);
    Atom type;
    int format;
    unsigned long items, rest;
    unsigned char* data = nullptr;
    Window w = 0;
    // Xlib returns format 32 items as longs, even where a long has 64 bits, hence the unsigned
    // long read below.
    if (XGetWindowProperty(d, DefaultRootWindow(d), check, 0, 1, False, XA_WINDOW, &type, &format, &items, &rest,
                           &data) == Success &&
        data && items == 1 && format == 32)
        w = static_cast<Window>(*reinterpret_cast<unsigned long*>(data));
    if (data) XFree(data);
    return w;
}

}  // namespace

PrivateXServer::PrivateXServer(int width, int height, double seconds) {
    // -displayfd: the server takes the first free display number and writes it to the pipe once
    // it accepts connections, so no two servers race for one number.
    int fds[2];
    if (pipe(fds) != 0) return;
    const std::string screen = std::to_string(width) + "x" + std::to_string(height) + "x24";
    server_ = spawn({"Xvfb", "-displayfd", std::to_string(fds[1]), "-screen", "0", screen, "-nolisten", "tcp",
                     "-noreset"});
    // With the parent's write end closed, the read below sees end of file if the server dies,
    // instead of waiting for the deadline.
    close(fds[1]);
    std::string number;
    const auto deadline = after(seconds);
    // The newline marks a complete number: "1" may be only the start of "12\n", which becomes
    // ":12". The poll wakes every 100 ms so that the deadline is checked.
    while (server_ > 0 && (number.empty() || number.back() != '\n') && Clock::now() < deadline) {
        pollfd p{fds[0], POLLIN, 0};
        if (poll(&p, 1, 100) <= 0) continue;
        char c;
        if (read(fds[0], &c, 1) != 1) break;  // the server ended without a number
        number += c;
    }
    close(fds[0]);
    if (number.empty() || number.back() != '\n') {
        stop(server_);
        return;
    }
    number.pop_back();
    name_ = ":" + number;
}

PrivateXServer::~PrivateXServer() {
    // The window manager is a client of the server, so it goes first.
    stop(manager_);
    stop(server_);
}

bool PrivateXServer::startWindowManager(double seconds) {
    if (name_.empty() || manager_ > 0) return false;
    // If the wait below times out, manager_ stays set: the destructor still stops the process, and
    // another call returns false.
    manager_ = spawn({"openbox", "--sm-disable"}, name_);
    if (manager_ <= 0) return false;
    Display* d = XOpenDisplay(name_.c_str());
    if (!d) return false;
    bool managing = false;
    for (const auto deadline = after(seconds); !managing && Clock::now() < deadline;) {
        managing = supportingWmCheck(d) != 0;
        if (!managing) std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    XCloseDisplay(d);
    return managing;
}
