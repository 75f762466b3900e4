// Window searches on the X display survive windows that close while they look, and X errors
// in general: Xlib's default handler would end the test process on the first one.
#include <gtest/gtest.h>

#include <X11/Xatom.h>

#include <memory>

#include "lib/x_windows/x_windows.h"

namespace {

struct DisplayCloser {
    void operator()(Display* d) const { XCloseDisplay(d); }
};
using DisplayPtr = std::unique_ptr<Display, DisplayCloser>;

// A small mapped window of another client that says it belongs to process `pid`.
Window makeWindow(Display* owner, long pid, const char* name) {
    XSetWindowAttributes attributes{};
    attributes.override_redirect = True;  // no window manager frame, if one is running
    const Window w = XCreateWindow(owner, DefaultRootWindow(owner), 0, 0, 8, 8, 0, CopyFromParent, InputOutput,
                                   CopyFromParent, CWOverrideRedirect, &attributes);
    XStoreName(owner, w, name);
    const unsigned long value = static_cast<unsigned long>(pid);
    XChangeProperty(owner, w, XInternAtom(owner, "_NET_WM_PID", False), XA_CARDINAL, 32, PropModeReplace,
                    reinterpret_cast<const unsigned char*>(&value), 1);
    XMapWindow(owner, w);
    XSync(owner, False);
    return w;
}

int countingHandlerCalls = 0;
int countingHandler(Display*, XErrorEvent*) { return ++countingHandlerCalls, 0; }

class XWindows : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(searcher) << "no X display";
        ASSERT_TRUE(owner);
    }
    DisplayPtr searcher{XOpenDisplay(nullptr)};
    DisplayPtr owner{XOpenDisplay(nullptr)};
};

TEST_F(XWindows, AWindowThatClosesDuringTheSearchIsNotFound) {
    const Window first = makeWindow(owner.get(), 0x7ff00001, "first");
    const Window second = makeWindow(owner.get(), 0x7ff00002, "second");
    Display* d = searcher.get();

    // Whichever of the two the search meets first, the other closes right then, so the search
    // goes on to a window id that the server no longer knows.
    Window gone = 0, survivor = 0;
    const std::optional<Window> found = FindViewableWindow(d, [&](Window w) {
        if (!gone && (w == first || w == second)) {
            survivor = w;
            gone = w == first ? second : first;
            XDestroyWindow(owner.get(), gone);
            XSync(owner.get(), False);
        }
        return w == gone;
    });
    ASSERT_NE(gone, 0u);
    EXPECT_FALSE(found);

    const long survivorPid = survivor == first ? 0x7ff00001 : 0x7ff00002;
    EXPECT_EQ(FindViewableWindow(d, [&](Window w) { return WindowPid(d, w) == survivorPid; }), survivor);
    XDestroyWindow(owner.get(), survivor);
    XSync(owner.get(), False);
}

TEST_F(XWindows, AWindowThatHasClosedHasNoPidAndNoName) {
    const Window w = makeWindow(owner.get(), 0x7ff00003, "closing");
    Display* d = searcher.get();
    EXPECT_EQ(WindowPid(d, w), 0x7ff00003);
    EXPECT_EQ(WindowName(d, w).value_or(""), "closing");
    XDestroyWindow(owner.get(), w);
    XSync(owner.get(), False);
    EXPECT_EQ(WindowPid(d, w), 0);
    EXPECT_FALSE(WindowName(d, w));
}

TEST_F(XWindows, ATrapCatchesTheErrorsOfItsOwnDisplayAndPassesOthersOn) {
    const Window gone = makeWindow(owner.get(), 0x7ff00004, "gone");
    XDestroyWindow(owner.get(), gone);
    XSync(owner.get(), False);

    countingHandlerCalls = 0;
    XSetErrorHandler(countingHandler);
    {
        XErrorTrap outer(searcher.get());
        {
            XErrorTrap inner(searcher.get());
            EXPECT_FALSE(inner.failed());
            XMapWindow(searcher.get(), gone);  // no reply: the error comes later
            EXPECT_TRUE(inner.failed());
        }
        EXPECT_FALSE(outer.failed()) << "the inner trap had it";
        XMapWindow(searcher.get(), gone);
        EXPECT_TRUE(outer.failed());
        XMapWindow(owner.get(), gone);  // another display's error is not the trap's
        XSync(owner.get(), False);
        EXPECT_EQ(countingHandlerCalls, 1);
    }
    EXPECT_EQ(XSetErrorHandler(nullptr), &countingHandler) << "the handler from before is back";
}

}  // namespace
