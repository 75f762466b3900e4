/*
 * Searches an X display for the player's window and copies its pixels into an RGB image. The title
 * and the picture each come from a fresh search, so no window id is kept that could go stale
 * between calls, and a player that starts late is still found. Both use the one display connection
 * that the constructor opens and the destructor closes.
 */
#include "lib/window_grab/window_grab.h"

#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <cstdlib>
#include <cstring>
#include <fstream>
#include <stdexcept>

#include "lib/x_windows/x_windows.h"

namespace {

constexpr const char* kTitlePrefix = "Vantor2 Player";

Display* X(void* d) { return static_cast<Display*>(d); }

// Where the highest bit of a colour mask sits, to bring that channel to 8 bits.
int shiftFor(unsigned long mask) {
    // Mask 0xf800 has its top bit at 15, which gives 8, a shift to the right; mask 0x1f has it at
    // 4, which gives -3, a shift to the left.
    int top = 0;
    while (mask >> (top + 1)) ++top;
    return top - 7;
}


}  // namespace

WindowGrab::WindowGrab(long pid, const char* display) : display_(XOpenDisplay(display)), pid_(pid) {
    if (!display_) throw std::runtime_error("cannot open the X display");
}

WindowGrab::~WindowGrab() { XCloseDisplay(X(display_)); }

// The first viewable window whose title starts with the prefix and that belongs to the process,
// when one is given.
std::optional<unsigned long> WindowGrab::findPlayer() {
    Display* d = X(display_);
    auto w = FindViewableWindow(d, [&](Window candidate) {
        auto title = WindowName(d, candidate);
        // A window that states no process id yields 0 from WindowPid, so it never matches a
        // nonzero pid_.
        return title && title->rfind(kTitlePrefix, 0) == 0 && (pid_ == 0 || WindowPid(d, candidate) == pid_);
    });
    if (!w) return std::nullopt;
    return *w;
}

std::optional<std::string> WindowGrab::playerTitle() {
    auto w = findPlayer();
    return w ? WindowName(X(display_), *w) : std::nullopt;
}

std::optional<RgbImage> WindowGrab::grabPlayer() {
    Display* d = X(display_);
    auto w = findPlayer();
    if (!w) return std::nullopt;
    XImage* image = nullptr;
    XWindowAttributes a;
    {
        XErrorTrap trap(d);  // the window may close between the search and these requests
        if (!XGetWindowAttributes(d, *w, &a)) return std::nullopt;
        image = XGetImage(d, *w, 0, 0, a.width, a.height, AllPlanes, ZPixmap);
    }
    // XGetImage gives null when its request fails, for instance because the window has closed or
    // reaches beyond the screen; the trap has kept that error from ending the process.
    if (!image) return std::nullopt;
    const int rs = shiftFor(image->red_mask), gs = shiftFor(image->green_mask), bs = shiftFor(image->blue_mask);
    auto channel = [](unsigned long pixel, unsigned long mask, int shift) {
        unsigned long v = pixel & mask;
        return static_cast<uint8_t>(shift >= 0 ? v >> shift : v << -shift);
    };
    RgbImage out{a.width, a.height, {}};
    out.rgb.reserve(static_cast<size_t>(a.width) * a.height * 3);
    for (int y = 0; y < a.height; ++y)
        for (int x = 0; x < a.width; ++x) {
            const unsigned long p = XGetPixel(image, x, y);
            out.rgb.push_back(channel(p, image->red_mask, rs));
            out.rgb.push_back(channel(p, image->green_mask, gs));
            out.rgb.push_back(channel(p, image->blue_mask, bs));
        }
    XDestroyImage(image);
    return out;
}

long DemoTimeFromTitle(const std::string& title) {
    const size_t at = title.find("Time: ");
    if (at == std::string::npos) return -1;
    char* end = nullptr;
    const long t = std::strtol(title.c_str() + at + 6, &end, 10);
    // With no digits after "Time: " strtol leaves end where it started, which tells a missing
    // number from a real 0.
    return end == title.c_str() + at + 6 ? -1 : t;
}

