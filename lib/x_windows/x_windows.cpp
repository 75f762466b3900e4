/*
 * Walks the window tree and reads window properties while other clients may be destroying those
 * windows. Each function sets an XErrorTrap around its requests, and the traps form a stack
 * through innermost, with one process-wide Xlib handler serving them all. A failed request
 * therefore turns into an empty result, or 0 for a process id.
 */
#include "lib/x_windows/x_windows.h"

#include <X11/Xatom.h>
#include <X11/Xutil.h>

namespace {

XErrorTrap* innermost = nullptr;

}  // namespace

XErrorTrap::XErrorTrap(Display* display) : display_(display), outer_(innermost) {
    // Only the outermost trap swaps the handler; nested ones find it installed and leave previous_
    // null.
    if (!outer_) previous_ = XSetErrorHandler(&XErrorTrap::handle);
    innermost = this;
}

XErrorTrap::~XErrorTrap() {
    // Must come before the trap is unlinked: an error still on its way would otherwise reach the
    // outer trap or the previous handler.
    XSync(display_, False);
    innermost = outer_;
    if (!outer_) XSetErrorHandler(previous_);
}

bool XErrorTrap::failed() {
    XSync(display_, False);
    return failed_;
}

int XErrorTrap::handle(Display* display, XErrorEvent* error) {
    XErrorTrap* outermost = innermost;
    // The nearest trap on the error's display takes it, so nested traps may watch different
    // displays. If none matches, the walk ends on the outermost trap, the one that holds the
    // previous handler.
    for (XErrorTrap* trap = innermost; trap; trap = trap->outer_) {
        if (trap->display_ == display) {
            trap->failed_ = true;
            return 0;
        }
        outermost = trap;
    }
    return outermost && outermost->previous_ ? outermost->previous_(display, error) : 0;
}

std::optional<Window> FindViewableWindow(Display* display, const std::function<bool(Window)>& matches, int depth) {
    std::function<std::optional<Window>(Window, int)> search = [&](Window parent, int levels) -> std::optional<Window> {
        Window root, up, *children = nullptr;
        unsigned count = 0;
        {
            XErrorTrap trap(display);
            if (!XQueryTree(display, parent, &root, &up, &children, &count)) return std::nullopt;
        }
        std::optional<Window> found;
        for (unsigned i = 0; i < count && !found; ++i) {
            XWindowAttributes a;
            {
                XErrorTrap trap(display);
                if (!XGetWindowAttributes(display, children[i], &a) || a.map_state != IsViewable) continue;
            }
            // No trap of this function is set here, so matches has to guard its own requests, as
            // WindowName and WindowPid do.
            if (matches(children[i])) found = children[i];
            else if (levels > 0) found = search(children[i], levels - 1);
        }
        // A match ends the loop instead of returning from it, so that the child list is freed on
        // that path too.
        if (children) XFree(children);
        return found;
    };
    return search(DefaultRootWindow(display), depth);
}

long WindowPid(Display* display, Window window) {
    XErrorTrap trap(display);
    const Atom pidAtom = XInternAtom(display, "_NET_WM_PID", True);
    if (pidAtom == None) return 0;
    Atom type;
    int format;
    unsigned long items, after;
    unsigned char* data = nullptr;
    long pid = 0;
    // Xlib hands over format 32 items as C longs, even where a long has 64 bits, hence the cast
    // below. A property of another type also returns Success, but with no items.
    if (XGetWindowProperty(display, window, pidAtom, 0, 1, False, XA_CARDINAL, &type, &format, &items, &after,
                           &data) == Success &&
        data && items == 1 && format == 32)
        pid = static_cast<long>(*reinterpret_cast<unsigned long*>(data));
    if (data) XFree(data);
    return pid;
}

std::optional<std::string> WindowName(Display* display, Window window) {
    XErrorTrap trap(display);
    char* name = nullptr;
    if (!XFetchName(display, window, &name) || !name) return std::nullopt;
    std::string title(name);
    XFree(name);
    return title;
}

std::optional<std::string> WindowClass(Display* display, Window window) {
    XErrorTrap trap(display);
    XClassHint hint{};
    if (!XGetClassHint(display, window, &hint)) return std::nullopt;
    std::optional<std::string> name;
    if (hint.res_class) name = hint.res_class;
    if (hint.res_name) XFree(hint.res_name);
    if (hint.res_class) XFree(hint.res_class);
    return name;
}
