// The window layer's messages: SDL events (pushed, or raised as signals) in, window messages out,
// in the order and number the window procedure relies on.
#include <GL/gl.h>
#include <SDL2/SDL.h>
#include <unistd.h>
#include <gtest/gtest.h>

#include <csignal>
#include <cstdlib>
#include <optional>
#include <string>
#include <vector>

#include "tests/support/displays/gl_test_window.h"
#include "platform/window/gl_window.h"
#include "platform/time/tick.h"
#include "platform/window/virtual_keys.h"
#include "platform/window/window_layer.h"
#include "tests/platform/x_errors.h"

namespace {

std::vector<WindowMessage> dispatched;

intptr_t recordingProc(WindowHandle window, uint32_t message, uintptr_t wParam, intptr_t lParam) {
    const intptr_t result = DefaultWindowProc(window, message, wParam, lParam);
    dispatched.push_back({window, message, wParam, lParam});
    return result;
}

// The window layer's clock in milliseconds, moved by the tests themselves, so that no test has to
// wait and a wrap at 2^32 can be staged.
uint32_t fakeNow = 0;

// Gives each test a registered window class and a 320 by 240 window whose first messages have been
// drained, so that what a later drain returns was caused by the test.
class WindowMessages : public ::testing::Test {
protected:
    void SetUp() override {
        fakeNow = 1000;
        dispatched.clear();
        ASSERT_TRUE(RegisterWindowClass(recordingProc, {[](const void*) { return fakeNow; }, nullptr})) << SDL_GetError();
        window = CreateGLWindow("messages", 320, 240, false);
        ASSERT_NE(window, nullptr) << SDL_GetError();
        drain();
    }
    void TearDown() override {
        DestroyGLWindow(window);
        UnregisterWindowClass();
    }
    // Every message now waiting, each dispatched as the main loop would.
    std::vector<WindowMessage> drain() {
        std::vector<WindowMessage> got;
        WindowMessage m;
        while (PeekWindowMessage(m)) {
            got.push_back(m);
            // WM_QUIT is meant for the loop, not for a window procedure, so it is recorded but not
            // dispatched.
            if (m.message != WM_QUIT) DispatchWindowMessage(m);
        }
        return got;
    }
    static std::vector<uint32_t> kinds(const std::vector<WindowMessage>& messages) {
        std::vector<uint32_t> k;
        for (const WindowMessage& m : messages) k.push_back(m.message);
        return k;
    }
    // The event holds neither a window ID nor a size, so the size in a resulting WM_SIZE has to
    // come from the window itself.
    void pushWindowEvent(Uint8 what) {
        SDL_Event e{};
        e.type = SDL_WINDOWEVENT;
        e.window.event = what;
        SDL_PushEvent(&e);
    }
    // sym is what the layout gives the key, pos is where the key sits, and mod stands in for a
    // held Alt.
    void pushKey(Uint32 type, SDL_Keycode sym, Uint16 mod = KMOD_NONE, SDL_Scancode pos = SDL_SCANCODE_UNKNOWN) {
        SDL_Event e{};
        e.type = type;
        e.key.state = type == SDL_KEYDOWN ? SDL_PRESSED : SDL_RELEASED;
        e.key.keysym.sym = sym;
        e.key.keysym.scancode = pos;
        e.key.keysym.mod = mod;
        SDL_PushEvent(&e);
    }
    static void pushQuit() {
        SDL_Event e{};
        e.type = SDL_QUIT;
        SDL_PushEvent(&e);
    }

    // Null until SetUp has made the window, since googletest runs TearDown even when an assertion
    // in SetUp fails.
    WindowHandle window = nullptr;
};

TEST_F(WindowMessages, EveryKindOfCloseRequestMakesOneCloseMessagePerRun) {
    pushQuit();
    pushWindowEvent(SDL_WINDOWEVENT_CLOSE);
    pushQuit();
    EXPECT_EQ(kinds(drain()), (std::vector<uint32_t>{WM_CLOSE}));
    std::raise(SIGTERM);  // SDL turns the signal into one more quit event
    pushKey(SDL_KEYDOWN, SDLK_ESCAPE);
    pushWindowEvent(SDL_WINDOWEVENT_MINIMIZED);
    // With the clock frozen the system might not be asked again, and the quit event from SIGTERM
    // would go untested.
    fakeNow += 5000;
    EXPECT_TRUE(drain().empty()) << "after the close, nothing more reaches the window procedure";
    EXPECT_STREQ(WindowTitle(window), "messages") << "the window lives on until it is destroyed";
}

// SDL turns a signal into its quit event only when it asks the system for events, which the
// queue does at most every poll period; what is already in SDL's queue comes at once.
TEST_F(WindowMessages, SignalsAreCloseRequestsOnceTheSystemIsAskedAgain) {
    for (int signal : {SIGINT, SIGTERM}) {
        // A closed window gets no further messages, so the second signal needs a new window.
        DestroyGLWindow(window);
        window = CreateGLWindow("messages", 320, 240, false);
        ASSERT_NE(window, nullptr);
        // After this the system has been asked at the current clock time, so the signal raised
        // next has to wait a full period from here.
        drain();
        std::raise(signal);
        pushKey(SDL_KEYDOWN, SDLK_a);
        EXPECT_EQ(kinds(drain()), (std::vector<uint32_t>{WM_KEYDOWN})) << "signal " << signal;
        fakeNow += window_layer::kSystemPollPeriodMs - 1;
        EXPECT_TRUE(drain().empty()) << "signal " << signal << ", asked the system too soon";
        fakeNow += 1;
        EXPECT_EQ(kinds(drain()), (std::vector<uint32_t>{WM_CLOSE})) << "signal " << signal;
    }
}

TEST_F(WindowMessages, KeysCarryVirtualKeyCodesAndAltMakesSystemKeys) {
    struct Case { SDL_Keycode sym; SDL_Scancode pos; uintptr_t vk; };
    // A vk of 0 stands for a key that sends nothing. The e-acute on the E key takes 69, the code
    // of E, from its position, while the a-umlaut on the apostrophe key gets no code. Right Shift
    // and left Ctrl carry the general codes 16 and 17, which do not tell the sides apart.
    const Case cases[] = {
        {SDLK_ESCAPE, SDL_SCANCODE_ESCAPE, 27}, {SDLK_a, SDL_SCANCODE_A, 65}, {SDLK_z, SDL_SCANCODE_Z, 90},
        {SDLK_0, SDL_SCANCODE_0, 48},           {SDLK_9, SDL_SCANCODE_9, 57}, {SDLK_F1, SDL_SCANCODE_F1, 112},
        {SDLK_F12, SDL_SCANCODE_F12, 123},      {SDLK_LEFT, SDL_SCANCODE_LEFT, 37},
        {SDLK_DOWN, SDL_SCANCODE_DOWN, 40},     {SDLK_SPACE, SDL_SCANCODE_SPACE, 32},
        {SDLK_RETURN, SDL_SCANCODE_RETURN, 13}, {SDLK_RSHIFT, SDL_SCANCODE_RSHIFT, 16},
        {SDLK_LCTRL, SDL_SCANCODE_LCTRL, 17},
        {0xE4 /* a layout's a-umlaut key */, SDL_SCANCODE_APOSTROPHE, 0},
        {0xE9 /* a layout's e-acute on the E key */, SDL_SCANCODE_E, 69},
    };
    for (const Case& c : cases) {
        pushKey(SDL_KEYDOWN, c.sym, KMOD_NONE, c.pos);
        pushKey(SDL_KEYUP, c.sym, KMOD_NONE, c.pos);
        const std::vector<WindowMessage> got = drain();
        if (c.vk == 0) {
            EXPECT_TRUE(got.empty()) << "a key with no code sends nothing (sym " << c.sym << ")";
            continue;
        }
        ASSERT_EQ(kinds(got), (std::vector<uint32_t>{WM_KEYDOWN, WM_KEYUP})) << "sym " << c.sym;
        EXPECT_EQ(got[0].wParam, c.vk) << "sym " << c.sym;
        EXPECT_EQ(got[1].wParam, c.vk) << "sym " << c.sym;
    }
    // A held Alt turns key messages into system ones, the press of Alt itself included, and the
    // right Alt counts like the left. F4 is 115, three past F1's 112.
    pushKey(SDL_KEYDOWN, SDLK_LALT, KMOD_LALT);
    pushKey(SDL_KEYDOWN, SDLK_F4, KMOD_LALT);
    pushKey(SDL_KEYUP, SDLK_F4, KMOD_LALT);
    pushKey(SDL_KEYDOWN, SDLK_ESCAPE, KMOD_RALT);
    const std::vector<WindowMessage> alt = drain();
    EXPECT_EQ(kinds(alt), (std::vector<uint32_t>{WM_SYSKEYDOWN, WM_SYSKEYDOWN, WM_SYSKEYUP, WM_SYSKEYDOWN}));
    EXPECT_EQ(alt[1].wParam, 115u);
}

TEST_F(WindowMessages, MinimisingGivesAZeroSizeAndResizingTheDrawableSize) {
    pushWindowEvent(SDL_WINDOWEVENT_MINIMIZED);
    pushWindowEvent(SDL_WINDOWEVENT_SIZE_CHANGED);
    const std::vector<WindowMessage> got = drain();
    ASSERT_EQ(kinds(got), (std::vector<uint32_t>{WM_SIZE, WM_SIZE}));
    EXPECT_EQ(got[0].lParam, 0);
    EXPECT_EQ(SizeParamWidth(got[1].lParam), 320);
    EXPECT_EQ(SizeParamHeight(got[1].lParam), 240);
}

TEST_F(WindowMessages, TimerOneTicksWhenTheQueueIsEmptyAndHalfASecondHasPassed) {
    StartFrameTimer(window);
    // Exactly 500 ms after the timer started at SetUp's 1000, so the tick is already due when the
    // key is pushed, yet the key is handed out first.
    fakeNow = 1500;
    pushKey(SDL_KEYDOWN, SDLK_a);
    const std::vector<WindowMessage> got = drain();
    ASSERT_EQ(kinds(got), (std::vector<uint32_t>{WM_KEYDOWN, WM_TIMER})) << "queued messages come first";
    EXPECT_EQ(got[1].wParam, 1u);
    EXPECT_EQ(got[1].window, window);
}

// The ticks keep to a 500 ms grid from the timer's start, however late the polls that find them
// come, so they average exactly two a second.
TEST_F(WindowMessages, TimerOneKeepsToAHalfSecondGrid) {
    struct Poll { uint32_t at; bool ticks; };
    struct Case { const char* what; uint32_t start; std::vector<Poll> polls; };
    // Due times count from the start, not from the last poll. With a start of 1000, the poll at
    // 1507 takes the tick of 1500, and the next is due at 2000, not 2007. The poll at 9200 takes
    // one tick for those missed up to 9000, and 9500 is next. A start 700 before the wrap makes
    // ticks due 200 before it and then at 300, so times must be compared modulo 2^32.
    const Case cases[] = {
        {"steady polls", 1000, {{1499, false}, {1500, true}, {1999, false}, {2000, true}, {2500, true}}},
        {"polls late by some ms", 1000,
         {{1507, true}, {1999, false}, {2000, true}, {2613, true}, {2999, false}, {3000, true}}},
        {"polls every 300 ms", 1000,
         {{1300, false}, {1600, true}, {1900, false}, {2200, true}, {2500, true}, {2800, false}, {3100, true}}},
        {"a long stall gives one tick, and the next stays on the grid", 1000,
         {{9200, true}, {9200, false}, {9499, false}, {9500, true}, {9999, false}}},
        {"the tick wraps at 2^32", 0xFFFFFD44 /* 2^32 - 700 */,
         {{0xFFFFFF37, false}, {0xFFFFFF38, true}, {299, false}, {300, true}, {799, false}, {800, true}}},
        {"a stall across the wrap", 0xFFFFFD44,
         {{1000, true}, {1299, false}, {1300, true}}},
    };
    for (const Case& c : cases) {
        // A new window per case leaves the timer of the case before behind. The clock is then set
        // before StartFrameTimer, because the grid begins at that moment.
        DestroyGLWindow(window);
        window = CreateGLWindow("messages", 320, 240, false);
        ASSERT_NE(window, nullptr);
        drain();
        fakeNow = c.start;
        StartFrameTimer(window);
        for (const Poll& poll : c.polls) {
            fakeNow = poll.at;
            const std::vector<uint32_t> expected = poll.ticks ? std::vector<uint32_t>{WM_TIMER} : std::vector<uint32_t>{};
            EXPECT_EQ(kinds(drain()), expected) << c.what << ", poll at " << poll.at;
        }
    }
}

TEST_F(WindowMessages, QuitComesAfterQueuedMessagesAndBeforeTheQueueIsFoundEmpty) {
    StartFrameTimer(window);
    fakeNow = 2000;  // a tick is due as well
    pushKey(SDL_KEYDOWN, SDLK_a);
    PostQuitMessage(0);
    WindowMessage m;
    // Read one at a time, not drained, because a main loop stops at WM_QUIT. The tick was due
    // before the quit was posted and still has to wait behind it.
    ASSERT_TRUE(PeekWindowMessage(m));
    EXPECT_EQ(m.message, WM_KEYDOWN);
    ASSERT_TRUE(PeekWindowMessage(m));
    EXPECT_EQ(m.message, WM_QUIT);
    EXPECT_EQ(m.wParam, 0u);
}

TEST(WindowLayer, TheInvisibleFallbackDriverIsRefusedUnlessAskedFor) {
    const char* display = std::getenv("DISPLAY");
    // Copied into strings, because the pointer from getenv may no longer hold once setenv or
    // unsetenv changes the environment.
    const std::optional<std::string> savedDisplay = display ? std::optional<std::string>(display) : std::nullopt;
    const char* driver = std::getenv("SDL_VIDEODRIVER");
    const std::optional<std::string> savedDriver = driver ? std::optional<std::string>(driver) : std::nullopt;
    unsetenv("DISPLAY");
    struct Case { const char* driver; bool opens; };
    for (const Case c : {Case{nullptr, false}, Case{"offscreen", true}, Case{"OFFSCREEN", true}}) {
        // Set before RegisterWindowClass, after which SDL has its video driver chosen;
        // unregistering at the end of each round lets the next one choose anew.
        if (c.driver) setenv("SDL_VIDEODRIVER", c.driver, 1);
        else unsetenv("SDL_VIDEODRIVER");
        ASSERT_TRUE(RegisterWindowClass(nullptr)) << SDL_GetError();
        WindowHandle w = CreateGLWindow("offscreen", 100, 100, false);
        EXPECT_EQ(w != nullptr, c.opens) << (c.driver ? c.driver : "(no driver asked for)");
        DestroyGLWindow(w);
        UnregisterWindowClass();
    }
    // DISPLAY needs no else branch, as the test itself unset it, while the last round leaves
    // SDL_VIDEODRIVER set.
    if (savedDisplay) setenv("DISPLAY", savedDisplay->c_str(), 1);
    if (savedDriver) setenv("SDL_VIDEODRIVER", savedDriver->c_str(), 1);
    else unsetenv("SDL_VIDEODRIVER");
}

TEST(WindowLayer, PixelFormatIsRgba8DoubleBufferedWithDepthAndNoStencil) {
    GLTestWindow gl;
    ASSERT_TRUE(gl.ok()) << gl.error();
    GLint bits[5] = {};
    glGetIntegerv(GL_RED_BITS, &bits[0]);
    glGetIntegerv(GL_ALPHA_BITS, &bits[1]);
    glGetIntegerv(GL_DEPTH_BITS, &bits[2]);
    glGetIntegerv(GL_STENCIL_BITS, &bits[3]);
    GLboolean doubleBuffered = GL_FALSE;
    glGetBooleanv(GL_DOUBLEBUFFER, &doubleBuffered);
    EXPECT_EQ(bits[0], 8);
    EXPECT_EQ(bits[1], 8);
    // GL may give more depth than the window's format states, so that figure is a lower bound, and
    // it has to be at least 16 itself.
    EXPECT_GE(bits[2], PixelFormatDepthBits(gl.window()));
    EXPECT_GE(PixelFormatDepthBits(gl.window()), 16);
    EXPECT_EQ(bits[3], 0);
    EXPECT_TRUE(doubleBuffered);
}

// A window manager's frame that vanishes while SDL asks about it gives BadWindow; such an error
// must not end the player, and any other X error still goes where it went before. The handler
// is the process's, so the errors are raised on a connection of the test's own. Each case runs
// in a child process, since Xlib's default handler exits.
TEST(WindowLayer, XErrorsAboutVanishedWindowsAreDroppedAndOthersAreNot) {
    // In this style the child runs the test binary anew instead of going on from a fork, so it
    // does not share this process's X connection or threads.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    auto raise = [](bool vanishedWindow) {
        // The exit codes tell the outcomes apart: 2 for no X11 window layer, 3 for an error that
        // could not be raised, 0 for a process that lived through it. Registering comes first so
        // that the layer's error handling is in place.
        if (!RegisterWindowClass(recordingProc) || SDL_strcmp(SDL_GetCurrentVideoDriver(), "x11") != 0) _exit(2);
        if (!(vanishedWindow ? RaiseVanishedWindowError() : RaiseBadAtomError())) _exit(3);
        _exit(0);
    };
    EXPECT_EXIT(raise(true), testing::ExitedWithCode(0), "");
    // Xlib's default handler prints the error's name and exits with 1, so the code and BadAtom on
    // standard error together show that the error was passed on.
    EXPECT_EXIT(raise(false), testing::ExitedWithCode(1), "BadAtom");
}

}  // namespace
