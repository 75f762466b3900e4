// Vertical sync as the display choices say, on the player's own window. Xvfb's GLX has no swap
// control, so the window is made on SDL's offscreen driver, whose EGL surface takes an interval.
#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>
#include <string>

#include "platform/window/gl_window.h"
#include "playback/window/player_window.h"

namespace {

class OffscreenDriver {
public:
    OffscreenDriver() {
        if (const char* given = std::getenv("SDL_VIDEODRIVER")) previous_ = given;
        setenv("SDL_VIDEODRIVER", "offscreen", 1);
    }
    ~OffscreenDriver() {
        if (previous_) setenv("SDL_VIDEODRIVER", previous_->c_str(), 1);
        else unsetenv("SDL_VIDEODRIVER");
    }

private:
    std::optional<std::string> previous_;
};

TEST(Vsync, TheSwapIntervalIsWhatTheDisplayChoicesSay) {
    OffscreenDriver offscreen;
    PlayerWindow window;
    ASSERT_TRUE(window.OpenGLWindow(800, 600, false, 32));
    int interval = -1;
    if (!SetGLSwapInterval(1) || !GetGLSwapInterval(interval) || interval != 1) {
        window.CloseGLWindow();
        GTEST_SKIP() << "this driver has no swap control";
    }
    for (bool vsync : {false, true, false}) {
        window.setDisplay({.vsync = vsync});
        window.syncToDisplay();
        ASSERT_TRUE(GetGLSwapInterval(interval));
        EXPECT_EQ(interval, vsync ? 1 : 0) << "vsync " << vsync;
    }
    window.CloseGLWindow();
}

}  // namespace
