// x_windows.h: finds windows on an X display without dying of X errors.
//
//     Display* d = XOpenDisplay(nullptr);
//     std::optional<Window> w = FindViewableWindow(d, [&](Window w) { return WindowPid(d, w) == pid; });
//     {
//         XErrorTrap trap(d);                   // any other requests about a window found earlier
//         XGetWindowAttributes(d, *w, &a);
//         if (trap.failed()) ...                // it has gone in the meantime
//     }
//
// Other clients' windows come and go at any moment: a window found by one request may be gone by
// the next, and Xlib's default error handler ends the whole process on the first BadWindow. Every
// function here runs its requests under an XErrorTrap, so a window that disappears during a search
// is simply not found, and no other X error ends the process either.
//
// Xlib's error handler belongs to the process, so traps are for one thread at a time.
#pragma once

#include <X11/Xlib.h>

#include <functional>
#include <optional>
#include <string>

// While it lives, X errors on its display are recorded instead of ending the process; errors on
// other displays still go to the handler that was there before. Traps may nest.
class XErrorTrap {
public:
    explicit XErrorTrap(Display* display);
    ~XErrorTrap();  // waits for the server's answers, so no error of this scope arrives later
    XErrorTrap(const XErrorTrap&) = delete;
    XErrorTrap& operator=(const XErrorTrap&) = delete;

    // Whether a request since the trap was set failed (waits for the server's answers first).
    bool failed();

private:
    static int handle(Display* display, XErrorEvent* error);
    Display* display_;
    XErrorTrap* outer_;
    int (*previous_)(Display*, XErrorEvent*) = nullptr;  // the handler before the outermost trap
    bool failed_ = false;
};

// The first viewable window, among the root's children and below them down to `depth` more
// levels (a window manager puts its frame between the root and a client's window), for which
// `matches` holds. A viewable window that does not match is searched in turn.
std::optional<Window> FindViewableWindow(Display* display, const std::function<bool(Window)>& matches,
                                         int depth = 2);

// The process that made the window, as the window says (_NET_WM_PID); 0 when it says none or is gone.
long WindowPid(Display* display, Window window);
// Its title (WM_NAME); none when it has none or is gone.
std::optional<std::string> WindowName(Display* display, Window window);
// Its class (the class part of WM_CLASS; Wine puts the program's file name there, such as
// "vantor2-player.exe"); none when it has none or is gone.
std::optional<std::string> WindowClass(Display* display, Window window);
