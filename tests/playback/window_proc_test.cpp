// The window procedure's table, called directly on a real (hidden) window with a current context,
// so the viewport, the title and the demo's deletion can be read back.
#include <GL/gl.h>
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "tests/support/displays/gl_test_window.h"
#include "playback/demo.h"
#include "playback/window/frame_rate.h"
#include "playback/window/player_window.h"
#include "platform/window/virtual_keys.h"
#include "tests/support/fixtures/recording_sound_library.h"

namespace {

// Gives each test a fresh hidden window with a current context, a PlayerWindow and its state.
// Messages go straight into the procedure through send, so no test waits for a real event. Member
// order matters: wall must exist before gl takes its address, and shell can bind only once window
// is built. As members are destroyed in reverse, window goes before the context in gl does.
class WindowProc : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(gl.ok()) << gl.error();
        SetWindowTitle(gl.window(), kInitialTitle);
    }
    void TearDown() override {
        // Dropping the state deletes a demo that a test left behind. It has to happen here, while
        // gl is still alive, because the demo's renderer frees its font through the current
        // context. It also clears hooks that refer to variables of the finished test.
        shell = ShellState{};
        WindowMessage m;
        while (PeekWindowMessage(m)) {}  // a quit request must not outlive the test
    }
    intptr_t send(uint32_t message, uintptr_t wParam = 0, intptr_t lParam = 0) {
        return window.MainWindowProc(gl.window(), message, wParam, lParam);
    }
    static std::array<GLint, 4> viewport() {
        std::array<GLint, 4> v{};
        glGetIntegerv(GL_VIEWPORT, v.data());
        return v;
    }

    RecordingSoundLibrary sound;
    uint32_t wall = 0;  // the tick the window layer's timer reads
    // The timer's clock is a plain function plus a pointer, so a test moves time by writing to
    // wall. Time stands still otherwise, and the timer tests send WM_TIMER by hand.
    GLTestWindow gl{800, 600, {[](const void* tick) { return *static_cast<const uint32_t*>(tick); }, &wall}};
    PlayerWindow window;
    ShellState& shell = window.state();
};

// A height of 0 would make the aspect a division by zero, so it counts as 1: 300x0 gives a
// viewport of 300x1 and an aspect of 300/1 = 300.
TEST_F(WindowProc, SizeSetsViewportAndPerspectiveWithAZeroHeightCountingAsOne) {
    struct Case { int width, height; std::array<GLint, 4> viewport; double aspect; };
    const Case cases[] = {
        {640, 480, {0, 0, 640, 480}, 640.0 / 480},
        {300, 0, {0, 0, 300, 1}, 300.0},
        {0, 0, {0, 0, 0, 1}, 0.0},  // minimised
    };
    for (const Case& c : cases) {
        // Leaving the projection matrix selected makes the later mode check mean something: only
        // the handler can have switched back to the model-view matrix. The translation likewise
        // shows up in the result if the handler multiplies onto the old matrix instead of loading
        // the identity first.
        glMatrixMode(GL_PROJECTION);
        glTranslatef(1, 2, 3);  // something to be replaced
        EXPECT_EQ(send(WM_SIZE, 0, MakeSizeParam(c.width, c.height)), 0);
        EXPECT_EQ(viewport(), c.viewport) << c.width << "x" << c.height;
        GLint mode = 0;
        glGetIntegerv(GL_MATRIX_MODE, &mode);
        EXPECT_EQ(mode, GL_MODELVIEW);
        GLfloat p[16];
        glGetFloatv(GL_PROJECTION_MATRIX, p);
        if (c.aspect == 0) {
            // GLU refuses a zero aspect ratio and leaves the identity loaded before it.
            EXPECT_EQ(std::vector<GLfloat>(p, p + 16),
                      std::vector<GLfloat>({1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1}));
            continue;
        }
        // The perspective scale is the cotangent of half the vertical angle, about 2.4142. For
        // 640x480 the horizontal scale is that divided by 1.3333, about 1.8107, and the depth term
        // is -1801/1799.
        const double f = 1.0 / std::tan(22.5 * M_PI / 180);  // 45 degrees vertical
        EXPECT_NEAR(p[5], f, 1e-5);
        EXPECT_NEAR(p[0], f / c.aspect, 1e-5) << c.width << "x" << c.height;
        EXPECT_NEAR(p[10], -(1800.0 + 1) / (1800.0 - 1), 1e-5) << "near 1, far 1800";
    }
}

// With an aspect chosen, a size message fits the viewport to the new size: Keep the largest
// centred 4:3 area (bars beside a wide one, above and below a narrow one), Fill all of it; the
// projection takes the viewport's own aspect either way.
TEST_F(WindowProc, SizeFitsTheViewportAsTheAspectSays) {
    struct Case { Aspect aspect; int width, height; std::array<GLint, 4> viewport; };
    // Worked through for Keep: 1280x720 allows a width of 720 * 4/3 = 960, and half of the 320
    // left over puts x at 160. 1280x1024 is limited by its width, so the height is 1280 * 3/4 =
    // 960 and half of the remaining 64 puts y at 32.
    const Case cases[] = {
        {Aspect::Keep, 1280, 720, {160, 0, 960, 720}},
        {Aspect::Keep, 1366, 768, {171, 0, 1024, 768}},
        {Aspect::Keep, 1280, 1024, {0, 32, 1280, 960}},
        {Aspect::Keep, 800, 600, {0, 0, 800, 600}},
        {Aspect::Keep, 0, 0, {0, 0, 0, 1}},  // minimised
        {Aspect::Fill, 1280, 720, {0, 0, 1280, 720}},
        {Aspect::Fill, 640, 480, {0, 0, 640, 480}},
    };
    for (const Case& c : cases) {
        window.setDisplay({.screen = Screen::Desktop, .aspect = c.aspect});
        send(WM_SIZE, 0, MakeSizeParam(c.width, c.height));
        EXPECT_EQ(viewport(), c.viewport) << c.width << "x" << c.height;
        // A minimised window has a zero aspect and so no perspective matrix to compare.
        if (c.width == 0) continue;
        GLfloat p[16];
        glGetFloatv(GL_PROJECTION_MATRIX, p);
        // The two scales are f and f / aspect, so their quotient is the aspect itself, whatever
        // the angle. It must match the fitted viewport, not the window: 960/720 for the first
        // case.
        EXPECT_NEAR(p[5] / p[0], static_cast<double>(c.viewport[2]) / c.viewport[3], 1e-4) << c.width << "x" << c.height;
    }
}

TEST_F(WindowProc, KeysBelow256AreRecordedAndSystemKeysAreNot) {
    EXPECT_EQ(send(WM_KEYDOWN, 27), 0);
    EXPECT_TRUE(shell.KeyDown[27]);
    send(WM_KEYDOWN, 27);  // auto-repeat
    EXPECT_TRUE(shell.KeyDown[27]);
    EXPECT_EQ(send(WM_KEYUP, 27), 0);
    EXPECT_FALSE(shell.KeyDown[27]);

    send(WM_KEYDOWN, 255);
    EXPECT_TRUE(shell.KeyDown[255]);
    // At this point only key 255 is down. The snapshot is compared with the table after the codes
    // that must be ignored, so both a stray press and a stray release would show.
    bool before[256];
    std::copy(std::begin(shell.KeyDown), std::end(shell.KeyDown), before);
    // These codes catch one that is cut down instead of rejected: 256 + 27 would land on key 27 if
    // only its low byte were kept, and 256 and 0x10000 would land on key 0.
    for (uintptr_t code : {uintptr_t{256}, uintptr_t{256 + 27}, uintptr_t{0x10000}}) {
        EXPECT_EQ(send(WM_KEYDOWN, code), 0);
        EXPECT_EQ(send(WM_KEYUP, code), 0);
    }
    send(WM_SYSKEYDOWN, 65);
    send(WM_SYSKEYDOWN, 27);
    EXPECT_TRUE(std::equal(std::begin(shell.KeyDown), std::end(shell.KeyDown), before));
}

TEST_F(WindowProc, TimerOneWritesTheTitleAndOtherTimersChangeNothing) {
    uint32_t tick = 0;
    shell.Demo = std::make_unique<TDemo>(sound, DemoTick{[](const void* t) { return *static_cast<const uint32_t*>(t); }, &tick});
    shell.Demo->Start();
    tick = 950;
    shell.Demo->UpdateTime();
    shell.FrameCounter = 30;
    // The id 0x101 has a low byte of 1, so it would pass for timer 1 if the id were narrowed.
    for (uintptr_t id : {uintptr_t{0}, uintptr_t{2}, uintptr_t{0x101}}) {
        send(WM_TIMER, id);
        EXPECT_STREQ(WindowTitle(gl.window()), "Vantor2 Player ") << "timer " << id;
        EXPECT_EQ(shell.FrameCounter, 30);
        EXPECT_EQ(shell.LastFps, 0);
    }
    // The rate shown is twice the count, 30 frames giving 60, and the counter starts again from 0
    // for the next period.
    EXPECT_EQ(send(WM_TIMER, 1), 0);
    EXPECT_STREQ(WindowTitle(gl.window()), "Vantor2 Player   [60 FPS] Time: 950");
    EXPECT_EQ(shell.LastFps, 60);
    EXPECT_EQ(shell.FrameCounter, 0);

    // The value is added to the running time rather than replacing it: the tick still stands at
    // 950, so 950 - 955 gives the -5 in the title.
    shell.Demo->SetTime(-955);
    shell.Demo->UpdateTime();
    send(WM_TIMER, 1);  // no frames since the last tick
    EXPECT_STREQ(WindowTitle(gl.window()), "Vantor2 Player   [0 FPS] Time: -5");
    EXPECT_EQ(shell.LastFps, 0);
}

TEST_F(WindowProc, CloseDeletesTheDemoThenAsksToQuitAndNothingFollows) {
    shell.Demo = std::make_unique<TDemo>(sound);
    // With a renderer the demo owns OpenGL objects, so its deletion has something to free, and the
    // timer started next gives the close something to stop.
    shell.Demo->SetRenderer(gl.deviceContext());
    StartFrameTimer(gl.window());
    EXPECT_EQ(send(WM_CLOSE), 0);
    EXPECT_FALSE(shell.Demo);
    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR)) << "its renderer freed the font while the context was current";
    WindowMessage m;
    ASSERT_TRUE(PeekWindowMessage(m));
    EXPECT_EQ(m.message, WM_QUIT);
    EXPECT_EQ(m.wParam, 0u);
    // The quit message was taken off the queue above, so a timer still running would be the one
    // source left for another message once the clock jumps.
    wall = uint32_t{1u << 30};  // long past the next tick
    EXPECT_FALSE(PeekWindowMessage(m)) << "the timer stopped with the close";
}

TEST_F(WindowProc, AProgramsHooksSeeKeysAndTheTitleAndHearOfTheCloseWhileTheDemoLives) {
    std::vector<std::string> seen;
    shell.Demo = std::make_unique<TDemo>(sound);
    shell.Hooks.keyDown = [&](uint32_t key, bool shift) {
        // The hook looks up the key in the table as it is called. No expected entry says "down
        // already", which fixes the order: the hook runs first and the key is recorded after it.
        seen.push_back("key " + std::to_string(key) + (shift ? " shift" : "") + (shell.KeyDown[key] ? " down already" : ""));
    };
    shell.Hooks.title = [&](std::string title) { return title + " paused"; };
    shell.Hooks.closing = [&] { seen.push_back(shell.Demo ? "closing, demo alive" : "closing, demo gone"); };

    send(WM_KEYDOWN, 'L');
    // Shift is reported without the shift flag for its own press, since it is not yet recorded,
    // and the next key, 39, then arrives with the flag set.
    send(WM_KEYDOWN, VK_SHIFT);
    send(WM_KEYDOWN, 39);
    send(WM_KEYDOWN, 0x10000);  // not a key the player records: nor does the hook see it
    send(WM_SYSKEYDOWN, 'A');
    send(WM_TIMER, 1);
    EXPECT_STREQ(WindowTitle(gl.window()), "Vantor2 Player   [0 FPS] Time: 0 paused");
    send(WM_CLOSE);
    EXPECT_EQ(seen, (std::vector<std::string>{"key 76", "key 16", "key 39 shift", "closing, demo alive"}));
    EXPECT_TRUE(shell.KeyDown['L']) << "the player still notes the keys";
}

TEST_F(WindowProc, OtherMessagesGetTheDefaultResult) {
    for (uint32_t message : {WM_CREATE, uint32_t{0x000F} /* paint */, WM_SYSKEYUP, uint32_t{0x8000}})
        EXPECT_EQ(send(message, 1, 2), 0) << message;
    EXPECT_STREQ(WindowTitle(gl.window()), "Vantor2 Player ");
}

}  // namespace
