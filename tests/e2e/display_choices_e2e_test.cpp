// The real player with a player.ini on a 16:9 X server of its own (1280x720, a screen whose one
// mode is not 4:3, as on a hall's projector or under Xvfb and Wine): where the picture lies. The
// test plug-in clears the whole screen red and then covers its viewport in green, so green shows
// the viewport and red anything of the plug-ins' that the player let through outside it.
#include <gtest/gtest.h>

#include <csignal>
#include <filesystem>
#include <sstream>
#include <string>

#include "tests/support/displays/private_x_server.h"
#include "tests/support/fixtures/demo_text.h"
#include "tests/support/fixtures/temp_dir.h"
#include "tests/support/processes/player_process.h"

namespace {

constexpr Rgb kGreen{0, 255, 0}, kRed{255, 0, 0}, kBlack{0, 0, 0};
constexpr int kWidth = 1280, kHeight = 720;
const Box kScreen{0, 0, kWidth - 1, kHeight - 1};
const Box kCentred43{160, 0, 1119, kHeight - 1};  // 960x720 in the middle

std::string describe(const Box& b) {
    if (b.empty()) return "nothing";
    std::ostringstream s;
    s << "x " << b.left << ".." << b.right << ", y " << b.top << ".." << b.bottom;
    return s.str();
}

bool sameBox(const Box& a, const Box& b) {
    return a.left == b.left && a.top == b.top && a.right == b.right && a.bottom == b.bottom;
}

// An endless demo whose one line per frame clears red and covers the viewport green.
void writeDemo() {
    installTestPlugin("viewport_fill.so", "fill.so");
    DemoText().scene("Run", 0, 1000000, {"fill clear", "fill quad"}, {"fill"}).write();
}

// What the screen shows once a frame of the demo is there: green exactly over `picture`, and
// every other pixel black.
void expectPicture(PlayerProcess& player, const Box& picture) {
    Box seen;
    int green = 0, black = 0;
    const int outside = kWidth * kHeight - picture.width() * picture.height();
    const bool shown = waitUntil([&] {
        const Image screen = player.captureScreen(kWidth, kHeight);
        seen = screen.boundsOf(kGreen);
        green = screen.count(kGreen, kScreen);
        black = screen.count(kBlack, kScreen);
        return sameBox(seen, picture) && green == picture.width() * picture.height() && black == outside;
    }, 60);
    const Image last = player.captureScreen(kWidth, kHeight);
    EXPECT_TRUE(shown) << "green covers " << describe(seen) << " (" << green << " pixels), expected " << describe(picture)
                       << "; outside it " << black << " black pixels of " << outside << "; red at "
                       << describe(last.boundsOf(kRed)) << "\n" << player.standardError();
}

struct Case {
    const char* ini;
    Box picture;
    const char* said = "";  // a line standard error must hold
    bool windowManager = false;  // openbox, which acts on the full-screen request itself
};

TEST(DisplayChoices, ThePictureLiesWherePlayerIniSays) {
    const Case cases[] = {
        {"display = desktop\naspect = keep\n", kCentred43},
        {"display = desktop\n", kCentred43},                  // keep is the desktop's default
        {"display = desktop\naspect = fill\n", kScreen},
        {"display = 640x480\n", kCentred43},                 // the one mode here is 1280x720
        {"display = 1920x1080\n", kCentred43, "no display mode of 1920x1080 or larger"},
        {"display = mode\naspect = keep\n", kCentred43},
        {"display = desktop\naspect = wide\nvsync = off\n", kCentred43, "player.ini:2: expected aspect = keep or fill, found 'wide'"},
        {"display = desktop\n", kCentred43, "", true},
        {"display = desktop\naspect = fill\n", kScreen, "", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.ini) + (c.windowManager ? " under openbox" : ""));
        PrivateXServer x(kWidth, kHeight);
        ASSERT_FALSE(x.name().empty()) << "Xvfb did not start";
        if (c.windowManager) {
            ASSERT_TRUE(x.startWindowManager()) << "openbox did not take the screen";
        }
        TempWorkDir dir;
        writeDemo();
        writeFile("player.ini", c.ini);
        PlayerProcess player(PLAYER_PATH, {}, {{"DISPLAY", x.name()}, {"LIBGL_ALWAYS_SOFTWARE", "1"}});
        ASSERT_TRUE(player.waitForWindow()) << player.standardError();
        expectPicture(player, c.picture);
        EXPECT_NE(player.standardError().find(c.said), std::string::npos) << player.standardError();
        player.signal(SIGTERM);
        EXPECT_EQ(player.waitExit(), 0) << player.standardError();
    }
}

// A release started from another folder (a shortcut, a command line) plays the demo beside its
// executable, and takes the player.ini beside that demo's data/, not one of the working folder;
// its mistakes are named by the file's whole path.
TEST(DisplayChoices, AReleaseStartedElsewhereTakesItsOwnPlayerIni) {
    PrivateXServer x(kWidth, kHeight);
    ASSERT_FALSE(x.name().empty()) << "Xvfb did not start";
    TempWorkDir dir;
    std::filesystem::create_directories("release/data");
    std::filesystem::copy_file(PLAYER_PATH, "release/vantor2-player");
    std::filesystem::copy_file(builtTestPlugin("viewport_fill.so"), "release/fill.so");
    DemoText().scene("Run", 0, 1000000, {"fill clear", "fill quad"}, {"fill"}).write("release/data/demo.file");
    writeFile("release/player.ini", "display = desktop\naspect = fill\nvsync = maybe\n");
    writeFile("elsewhere/player.ini", "display = desktop\naspect = keep\n");  // not the demo's
    std::filesystem::current_path("elsewhere");
    PlayerProcess player("../release/vantor2-player", {}, {{"DISPLAY", x.name()}, {"LIBGL_ALWAYS_SOFTWARE", "1"}});
    ASSERT_TRUE(player.waitForWindow()) << player.standardError();
    expectPicture(player, kScreen);
    const std::string said = std::filesystem::canonical(dir.path() + "/release").string() +
                             "/player.ini:3: expected vsync = on or off, found 'maybe'";
    EXPECT_NE(player.standardError().find(said), std::string::npos) << player.standardError();
    player.signal(SIGTERM);
    EXPECT_EQ(player.waitExit(), 0) << player.standardError();
    std::filesystem::current_path(dir.path());
}

// The start-up question, answered with the keyboard: Return takes the desktop's size (the
// mapping of every button is choice_test's), Escape quits before any window opens.
TEST(DisplayChoices, TheStartUpQuestionIsAnsweredBeforeTheWindowOpens) {
    for (const char* key : {"Return", "Escape"}) {
        SCOPED_TRACE(key);
        PrivateXServer x(kWidth, kHeight);
        ASSERT_FALSE(x.name().empty()) << "Xvfb did not start";
        TempWorkDir dir;
        writeDemo();
        writeFile("player.ini", "choose = on\n");
        PlayerProcess player(PLAYER_PATH, {}, {{"DISPLAY", x.name()}, {"LIBGL_ALWAYS_SOFTWARE", "1"}});
        unsigned long box = 0;
        ASSERT_TRUE(waitUntil([&] { return (box = player.boxCaptioned("Vantor2 Player")) != 0; }))
            << player.standardError();
        ASSERT_EQ(runCommand("DISPLAY=" + x.name() + " timeout 60 xdotool windowfocus --sync " + std::to_string(box) +
                             " key " + key),
                  0);
        if (std::string(key) == "Escape") {
            EXPECT_EQ(player.waitExit(), 0) << player.standardError();
            continue;
        }
        ASSERT_TRUE(player.waitForWindow()) << player.standardError();
        expectPicture(player, kCentred43);
        player.signal(SIGTERM);
        EXPECT_EQ(player.waitExit(), 0) << player.standardError();
    }
}

}  // namespace
