// The drawable's size is what the X server gives the window, also where SDL believes otherwise:
// after a full-screen request with no window manager to act on it. On an X server of its own at
// 1024x768, with no window manager.
#include <gtest/gtest.h>

#include <SDL2/SDL.h>

#include <cstdlib>

#include "platform/window/drawable_size.h"
#include "tests/support/displays/private_x_server.h"

namespace {

TEST(DrawableSize, IsTheSizeTheXServerGivesTheWindow) {
    PrivateXServer x(1024, 768);
    ASSERT_FALSE(x.name().empty()) << "Xvfb did not start";
    setenv("DISPLAY", x.name().c_str(), 1);
    unsetenv("SDL_VIDEODRIVER");
    ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_VIDEO), 0) << SDL_GetError();

    const struct {
        const char* what;
        Uint32 flags;
    } cases[] = {
        {"windowed", 0},
        // SDL takes the window to be the display mode's 1024x768 at once; nothing resizes it.
        {"full screen", SDL_WINDOW_FULLSCREEN},
    };
    for (const auto& c : cases) {
        SDL_Window* window = SDL_CreateWindow("size", 0, 0, 800, 600, SDL_WINDOW_HIDDEN | c.flags);
        ASSERT_NE(window, nullptr) << c.what << ": " << SDL_GetError();
        SDL_ShowWindow(window);
        SDL_PumpEvents();
        int width = 0, height = 0;
        GetRealDrawableSize(window, width, height);
        EXPECT_EQ(width, 800) << c.what;
        EXPECT_EQ(height, 600) << c.what;
        SDL_DestroyWindow(window);
    }
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

}  // namespace
