/*
 * Starts a program through SpawnProgram, reaps it with wait4, and watches or drives its window
 * over an X connection opened anew for each call. For a detached program the constructor puts a
 * tag into the child's environment, and signalling, window search and clean-up then find the real
 * process by that tag. hasExited and waitExit share exited_, exitCode_ and peakMemoryKiB_; once
 * exited_ is set, pid_ is neither signalled nor waited for again. waitForWindow alone sets
 * window_, so title and requestClose have nothing to work on until it has succeeded.
 */
#include "tests/support/processes/player_process.h"

#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <chrono>
#include <csignal>
#include <cstdlib>
#include <fstream>
#include <map>
#include <memory>
#include <thread>

#include "tests/support/processes/spawn_program.h"
#include "tests/support/processes/tagged_processes.h"
#include "tests/support/fixtures/temp_dir.h"
#include "lib/window_grab/window_grab.h"
#include "lib/x_windows/x_windows.h"

// The condition is tested before the clock, so one that already holds succeeds even with a bound
// of 0 seconds.
bool waitUntil(const std::function<bool()>& done, double seconds) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
    while (!done()) {
        if (std::chrono::steady_clock::now() > deadline) return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return true;
}

int runCommand(const std::string& command) { return std::system(command.c_str()); }

PlayerProcess::PlayerProcess(const std::string& program, const std::vector<std::string>& arguments,
                             const EnvironmentChanges& environment, const std::string& detachedProgram)
    : detached_(detachedProgram) {
    if (const char* display = std::getenv("DISPLAY")) display_ = display;
    // A DISPLAY among the changes wins over the inherited one, because the child will see that
    // one. A removed DISPLAY leaves the name empty, which openDisplay takes as this process's own
    // display.
    for (const auto& [name, value] : environment)
        if (name == "DISPLAY") display_ = value.value_or("");
    std::vector<std::string> argv{program};
    argv.insert(argv.end(), arguments.begin(), arguments.end());
    EnvironmentChanges changes = environment;
    // The tag is added last and SpawnProgram applies changes in order, so it replaces any value
    // the caller gave for the same variable.
    if (!detached_.empty()) {
        tag_ = NewProcessTag();
        changes.emplace_back(kProcessTagVariable, tag_);
    }
    pid_ = SpawnProgram(argv, changes, "player_stdout.txt", "player_stderr.txt");
}

PlayerProcess::~PlayerProcess() {
    // After a reaped exit the system may give the same process id to a stranger, so nothing is
    // killed then. Otherwise waitpid follows the kill so that no zombie is left.
    if (pid_ > 0 && !exited_) {
        endEveryTaggedProcess();
        kill(pid_, SIGKILL);
        waitpid(pid_, nullptr, 0);
    }
}

void PlayerProcess::endEveryTaggedProcess() {
    if (tag_.empty()) return;
    // The launcher carries the tag as well; it is left out here because both callers kill and reap
    // it themselves.
    for (pid_t p : ProcessesTagged(tag_))
        if (p != pid_) kill(p, SIGKILL);
}

namespace {

bool sameName(const std::string& a, const std::string& b) {
    // Equal sizes are checked first because std::equal reads as many characters from b as a has.
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               return std::tolower(static_cast<unsigned char>(x)) == std::tolower(static_cast<unsigned char>(y));
           });
}

}  // namespace

pid_t PlayerProcess::programPid() const {
    if (tag_.empty()) return pid_;
    for (pid_t p : ProcessesTagged(tag_))
        if (p != pid_ && sameName(ProgramNameOf(p), detached_)) return p;
    return -1;
}

void PlayerProcess::signal(int number) const {
    if (pid_ <= 0 || exited_) return;
    // programPid gives -1 while a detached program has not appeared, and kill with -1 would signal
    // every process this one may signal.
    if (const pid_t own = programPid(); own > 0) kill(own, number);
}

bool PlayerProcess::hasExited() {
    // A program that never started counts as exited, so a loop waiting for its end stops at once.
    if (pid_ <= 0 || exited_) return true;
    int status = 0;
    struct rusage usage {};
    // With WNOHANG, wait4 returns 0 while the child runs. It is used instead of waitpid because it
    // also hands over the resource usage of this one child.
    if (wait4(pid_, &status, WNOHANG, &usage) != pid_) return false;
    exited_ = true;
    // Death by SIGTERM, signal 15, gives 128 + 15 = 143, as a shell reports it.
    exitCode_ = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    peakMemoryKiB_ = usage.ru_maxrss;
    return true;
}

int PlayerProcess::waitExit(double seconds) {
    if (pid_ <= 0) return -1;
    if (!waitUntil([&] { return hasExited(); }, seconds)) {
        struct rusage usage {};
        // Past the bound, the tagged processes go first and then the launcher; the blocking wait4
        // reaps it and still yields its peak memory. With exited_ set, a later call returns the
        // same -1 without waiting.
        endEveryTaggedProcess();
        kill(pid_, SIGKILL);
        wait4(pid_, nullptr, 0, &usage);
        exited_ = true;
        peakMemoryKiB_ = usage.ru_maxrss;
        return exitCode_ = -1;
    }
    return exitCode_;
}

std::string PlayerProcess::standardError() const { return readFile("player_stderr.txt"); }
std::string PlayerProcess::standardOutput() const { return readFile("player_stdout.txt"); }

bool PlayerProcess::catchesTermination() const {
    if (pid_ <= 0 || exited_) return false;
    // When programPid finds nothing, the path names process -1, the file does not open and the
    // answer is false.
    std::ifstream status("/proc/" + std::to_string(programPid()) + "/status");
    for (std::string line; std::getline(status, line);)
        if (line.rfind("SigCgt:", 0) == 0) return (std::stoull(line.substr(7), nullptr, 16) >> (SIGTERM - 1)) & 1;
    return false;
}

namespace {

// Closes the connection on every return path, early ones included.
struct DisplayCloser {
    void operator()(Display* d) const { XCloseDisplay(d); }
};
using DisplayPtr = std::unique_ptr<Display, DisplayCloser>;

// The display the player was given, which may not be the test's own.
DisplayPtr openDisplay(const std::string& name) { return DisplayPtr(XOpenDisplay(name.empty() ? nullptr : name.c_str())); }

// The title as SDL sets it (_NET_WM_NAME, UTF-8); empty when the window has none or is gone.
std::string windowTitle(Display* d, Window w) {
    XErrorTrap trap(d);  // the window may have closed by now
    Atom type;
    int format;
    unsigned long count, after;
    unsigned char* data = nullptr;
    std::string title;
    const Atom name = XInternAtom(d, "_NET_WM_NAME", False);
    const Atom utf8 = XInternAtom(d, "UTF8_STRING", False);
    // The length counts 32-bit units, so at most 4096 bytes of title are read. A property of
    // another type comes back with a count of 0 and leaves the title empty.
    if (XGetWindowProperty(d, w, name, 0, 1024, False, utf8, &type, &format, &count, &after, &data) == Success && data)
        title.assign(reinterpret_cast<char*>(data), count);
    if (data) XFree(data);
    return title;
}

}  // namespace

bool PlayerProcess::waitForWindow(double seconds) {
    DisplayPtr d = openDisplay(display_);
    if (!d) return false;
    return waitUntil([&] {
        window_ = FindViewableWindow(d.get(), [&](Window w) {
                      const long owner = WindowPid(d.get(), w);
                      // Class and tag must both match: the class alone would also accept the
                      // window of another copy of the program running at the same time.
                      if (!detached_.empty())
                          return owner > 0 && WindowClass(d.get(), w) == detached_ &&
                                 ProcessHasTag(static_cast<pid_t>(owner), tag_);
                      return owner == pid_ || (owner > 0 && ParentOf(static_cast<pid_t>(owner)) == pid_);
                  }).value_or(0);
        // A search that finds nothing has set window_ to 0, so a window from an earlier call does
        // not linger.
        return window_ != 0;
    }, seconds);
}

std::string PlayerProcess::title() const {
    DisplayPtr d = openDisplay(display_);
    if (!d || !window_) return {};
    return windowTitle(d.get(), window_);
}

bool PlayerProcess::waitForDemoTime(long ms, double seconds) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
    if (!window_ && !waitForWindow(seconds)) return false;
    // One deadline covers both waits: if the window takes 20 of 60 seconds, 40 remain for the
    // title. A used-up bound becomes 0, which still allows one look.
    const double left = std::chrono::duration<double>(deadline - std::chrono::steady_clock::now()).count();
    return waitUntil([&] { return DemoTimeFromTitle(title()) >= ms; }, left > 0 ? left : 0);
}

void PlayerProcess::requestClose() const {
    DisplayPtr d = openDisplay(display_);
    if (!d || !window_) return;
    XErrorTrap trap(d.get());  // the window may have closed by now
    XEvent event{};
    event.xclient.type = ClientMessage;
    event.xclient.window = window_;
    event.xclient.message_type = XInternAtom(d.get(), "WM_PROTOCOLS", False);
    event.xclient.format = 32;
    event.xclient.data.l[0] = static_cast<long>(XInternAtom(d.get(), "WM_DELETE_WINDOW", False));
    event.xclient.data.l[1] = CurrentTime;
    // With an empty event mask the server delivers the event to the client that created the
    // window, whatever events it has selected.
    XSendEvent(d.get(), window_, False, NoEventMask, &event);
}

Image PlayerProcess::captureScreen(int width, int height) const {
    // Sized up front, so a caller gets width x height pixels even when the display or the screen
    // cannot be read.
    Image image{width, height, std::vector<Rgb>(static_cast<size_t>(width) * height)};
    DisplayPtr d = openDisplay(display_);
    if (!d) return image;
    XImage* x = nullptr;
    {
        XErrorTrap trap(d.get());  // a size beyond the screen's is refused, not fatal
        x = XGetImage(d.get(), DefaultRootWindow(d.get()), 0, 0, width, height, AllPlanes, ZPixmap);
    }
    if (!x) return image;
    for (int y = 0; y < height; ++y) {
        for (int i = 0; i < width; ++i) {
            const unsigned long p = XGetPixel(x, i, y);
            // The shifts fit a visual with 8 bits per channel and red uppermost: pixel 0x0A6432
            // becomes 10, 100, 50.
            image.pixels[static_cast<size_t>(y) * width + i] = {static_cast<uint8_t>((p & x->red_mask) >> 16),
                                                                static_cast<uint8_t>((p & x->green_mask) >> 8),
                                                                static_cast<uint8_t>(p & x->blue_mask)};
        }
    }
    XDestroyImage(x);
    return image;
}

unsigned long PlayerProcess::errorBox() {
    // Being static, this has no display_ to use and looks on the test's own display.
    DisplayPtr d = openDisplay("");
    if (!d) return 0;
    return FindViewableWindow(d.get(), [&](Window w) { return windowTitle(d.get(), w) == "Error"; }).value_or(0);
}

unsigned long PlayerProcess::boxCaptioned(const std::string& caption) const {
    DisplayPtr d = openDisplay(display_);
    if (!d) return 0;
    return FindViewableWindow(d.get(), [&](Window w) { return windowTitle(d.get(), w) == caption; }).value_or(0);
}

void PlayerProcess::killClientOf(unsigned long window) {
    DisplayPtr d = openDisplay("");
    // XKillClient reads 0 as AllTemporary, not as "no window", so 0 is turned away here.
    if (!d || !window) return;
    XErrorTrap trap(d.get());  // it may have gone by itself
    XKillClient(d.get(), window);
}
