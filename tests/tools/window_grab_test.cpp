// The window grab finds the player's window by its title, reads the demo time from the title and
// the picture from the X server, and writes PNG files that decode to the same picture.
#include <GL/gl.h>
#include <SDL.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <chrono>

#include "tests/support/fixtures/temp_dir.h"
#include "lib/window_grab/window_grab.h"

namespace {

// A title with no number after "Time:" gives -1, yet negative times are read as they stand, so -40
// comes back as -40.
TEST(WindowGrab, ReadsTheDemoTimeFromTheTitle) {
    const struct {
        const char* title;
        long time;
    } cases[] = {
        {"Vantor2 Player   [60 FPS] Time: 5120", 5120},
        {"Vantor2 Player   [0 FPS] Time: 0", 0},
        {"Vantor2 Player   [3 FPS] Time: -40", -40},
        {"Vantor2 Player ", -1},
        {"Vantor2 Player   [60 FPS] Time: ", -1},
    };
    for (const auto& c : cases) EXPECT_EQ(DemoTimeFromTitle(c.title), c.time) << c.title;
}

TEST(WindowGrab, WritesAPngThatDecodesToThePicture) {
    TempWorkDir dir;
    // Three pixels make a row of 9 bytes, not a multiple of four, so padding written or expected
    // between rows would shift the second row and fail the comparison.
    RgbImage image{3, 2, {255, 0, 0, 0, 255, 0, 0, 0, 255, 10, 20, 30, 40, 50, 60, 70, 80, 90}};
    WritePng("small.png", image);
    const std::string bytes = readFile("small.png");
    // A file shorter than 8 bytes fails here too, since substr returns what there is; the
    // assertion ends the test before decoding.
    ASSERT_EQ(bytes.substr(0, 8), std::string("\x89PNG\r\n\x1a\n", 8));
    const RgbImage back = DecodePng(bytes);
    EXPECT_EQ(back.width, 3);
    EXPECT_EQ(back.height, 2);
    EXPECT_EQ(back.rgb, image.rgb);
}

TEST(WindowGrab, FindsThePlayerWindowByTitleAndReadsItsPicture) {
    ASSERT_EQ(SDL_Init(SDL_INIT_VIDEO), 0) << SDL_GetError();
    // Made before the window exists and used again afterwards, so the search has to run on each
    // call and not once at construction.
    WindowGrab grab(getpid());
    EXPECT_FALSE(grab.playerTitle()) << "no player window yet";

    SDL_Window* window = SDL_CreateWindow("Vantor2 Player   [12 FPS] Time: 3456", 0, 0, 320, 200, SDL_WINDOW_OPENGL);
    ASSERT_NE(window, nullptr) << SDL_GetError();
    SDL_GLContext context = SDL_GL_CreateContext(window);
    ASSERT_NE(context, nullptr) << SDL_GetError();
    // Left half red, right half blue, until the X server shows it; the bound is for a server
    // that never does.
    std::optional<RgbImage> picture;
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    while (std::chrono::steady_clock::now() < deadline) {
        SDL_PumpEvents();
        glViewport(0, 0, 320, 200);
        // Blue fills the whole window, then the scissor box limits the red clear to x 0 to 159; it
        // is switched off again so that the next round's blue covers everything.
        glClearColor(0, 0, 1, 1);
        glClear(GL_COLOR_BUFFER_BIT);
        glEnable(GL_SCISSOR_TEST);
        glScissor(0, 0, 160, 200);
        glClearColor(1, 0, 0, 1);
        glClear(GL_COLOR_BUFFER_BIT);
        glDisable(GL_SCISSOR_TEST);
        SDL_GL_SwapWindow(window);
        picture = grab.grabPlayer();
        // The size, 192000 bytes, is checked before the first pixel is read; a red value other
        // than 255 there means another round.
        if (picture && picture->rgb.size() == 320 * 200 * 3 && picture->rgb[0] == 255) break;
        SDL_Delay(20);
    }
    ASSERT_TRUE(picture) << "the window never showed within 60 s";
    EXPECT_EQ(grab.playerTitle().value_or(""), "Vantor2 Player   [12 FPS] Time: 3456");
    EXPECT_FALSE(WindowGrab(getpid() + 1).playerTitle()) << "another process's window is not ours";
    ASSERT_EQ(picture->width, 320);
    ASSERT_EQ(picture->height, 200);
    auto at = [&](int x, int y) {
        // Three bytes a pixel: (10, 100) starts at byte (100 * 320 + 10) * 3 = 96030.
        const uint8_t* p = &picture->rgb[(size_t(y) * 320 + x) * 3];
        return std::vector<int>{p[0], p[1], p[2]};
    };
    EXPECT_EQ(at(10, 100), (std::vector<int>{255, 0, 0}));
    EXPECT_EQ(at(310, 100), (std::vector<int>{0, 0, 255}));

    SDL_GL_DeleteContext(context);
    SDL_DestroyWindow(window);
    SDL_Quit();
}

}  // namespace
