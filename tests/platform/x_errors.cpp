/*
 * Provokes a chosen X error on a short-lived connection: each function hands a failing request to
 * raise, which sends it, waits and closes.
 */
#include "tests/platform/x_errors.h"

#include <X11/Xlib.h>

namespace {
template <class Request>
bool raise(Request request) {
    Display* d = XOpenDisplay(nullptr);
    if (!d) return false;
    request(d);
    XSync(d, False);  // the error arrives, and the handler runs, here
    XCloseDisplay(d);
    return true;
}
}  // namespace

bool RaiseVanishedWindowError() {
    return raise([](Display* d) {
        // The id outlives its window here, so the request below names something the server no
        // longer has.
        const Window gone = XCreateSimpleWindow(d, DefaultRootWindow(d), 0, 0, 8, 8, 0, 0, 0);
        XDestroyWindow(d, gone);
        int x, y;
        Window child;
        XTranslateCoordinates(d, gone, DefaultRootWindow(d), 0, 0, &x, &y, &child);
    });
}

bool RaiseBadAtomError() {
    return raise([](Display* d) {
        if (char* name = XGetAtomName(d, 0)) XFree(name);
    });
}
