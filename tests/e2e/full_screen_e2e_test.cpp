// The real player in full screen on an X server of its own at 1024x768, with no window manager
// (a bare X session, a kiosk) and with one (openbox): a frame fills the screen, so a box that a
// plug-in draws over the middle half of the viewport lands in the middle half of the screen.
#include <gtest/gtest.h>

#include <csignal>
#include <sstream>

#include "tests/support/fixtures/demo_text.h"
#include "tests/support/processes/player_process.h"
#include "tests/support/displays/private_x_server.h"
#include "tests/support/fixtures/temp_dir.h"

namespace {

constexpr Rgb kGreen{0, 255, 0};  // the box plug-in's colour
constexpr int kWidth = 1024, kHeight = 768;

std::string describe(const Box& b) {
    std::ostringstream s;
    if (b.empty()) return "nothing";
    s << "x " << b.left << ".." << b.right << ", y " << b.top << ".." << b.bottom;
    return s.str();
}

// Plays an endless demo in full screen and waits until the box shows in the middle of the screen.
void expectFrameFillsTheScreen(bool windowManager) {
    PrivateXServer x(kWidth, kHeight);
    ASSERT_FALSE(x.name().empty()) << "Xvfb did not start";
    if (windowManager) {
        ASSERT_TRUE(x.startWindowManager()) << "openbox did not take the screen";
    }

    TempWorkDir dir;
    installTestPlugin("box.so", "cube.so");
    writeFile("data/demo.file", DemoText().scene("Run", 0, 1000000, {"cube frame"}).text());
    PlayerProcess player(PLAYER_PATH, {}, {{"DISPLAY", x.name()}, {"LIBGL_ALWAYS_SOFTWARE", "1"}});
    ASSERT_TRUE(player.waitForWindow()) << player.standardError();

    // The middle half of the screen, inclusive, and nothing else.
    const Box middle{kWidth / 4, kHeight / 4, kWidth * 3 / 4 - 1, kHeight * 3 / 4 - 1};
    Box seen;
    int green = 0;
    const bool shown = waitUntil([&] {
        const Image screen = player.captureScreen(kWidth, kHeight);
        seen = screen.boundsOf(kGreen);
        green = screen.count(kGreen, {0, 0, kWidth - 1, kHeight - 1});
        return !seen.empty() && seen.left == middle.left && seen.top == middle.top && seen.right == middle.right &&
               seen.bottom == middle.bottom && green == middle.width() * middle.height();
    }, 60);
    EXPECT_TRUE(shown) << "the box covers " << describe(seen) << " (" << green << " pixels), not "
                       << describe(middle);

    player.signal(SIGTERM);
    EXPECT_EQ(player.waitExit(), 0) << player.standardError();
}

TEST(FullScreen, AFrameFillsTheScreenWithoutAWindowManager) { expectFrameFillsTheScreen(false); }

// Under openbox the window sits in a frame that the window manager destroys when the window goes
// full screen or closes; this once ended the player with an X error (BadWindow) now and then.
TEST(FullScreen, AFrameFillsTheScreenUnderOpenbox) { expectFrameFillsTheScreen(true); }

}  // namespace
