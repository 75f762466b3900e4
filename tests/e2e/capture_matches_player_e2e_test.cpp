// A frame that vantor2-capture writes is, pixel for pixel, the frame the player shows in its
// window for the same demo. The capture draws into an EGL pbuffer with no display; the player
// into a GLX window on an X server of the test's own, read back from the server. The demo's one
// scene draws a still picture (still_life.so) that leans on what the two surfaces could do
// differently: depth precision where quads cross, lighting, blending, one-pixel lines and points.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <csignal>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "tests/support/fixtures/demo_text.h"
#include "tests/support/processes/player_process.h"
#include "lib/png/png_image.h"
#include "tests/support/displays/private_x_server.h"
#include "tests/support/processes/spawn_program.h"
#include "tests/support/fixtures/temp_dir.h"
#include "lib/window_grab/window_grab.h"

namespace {

namespace fs = std::filesystem;

// Mesa draws both in software: an X server without a GPU offers GLX nothing else, and EGL would
// take a GPU where there is one.
constexpr const char* kSoftware = "LIBGL_ALWAYS_SOFTWARE";

// The capture in the working directory with no X or Wayland display: its exit code, or 128 + the
// signal that ended it.
int capture(const std::vector<std::string>& arguments) {
    std::vector<std::string> command = {CAPTURE_PATH};
    command.insert(command.end(), arguments.begin(), arguments.end());
    const pid_t pid = SpawnProgram(command, {{"DISPLAY", std::nullopt}, {"WAYLAND_DISPLAY", std::nullopt}, {kSoftware, "1"}},
                                   "capture_stdout.txt", "capture_stderr.txt");
    int status = 0;
    if (pid <= 0 || waitpid(pid, &status, 0) != pid) return -1;
    return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
}

int distinctColours(const RgbImage& image) {
    std::set<uint32_t> colours;
    for (size_t i = 0; i + 2 < image.rgb.size(); i += 3)
        colours.insert(uint32_t(image.rgb[i]) << 16 | uint32_t(image.rgb[i + 1]) << 8 | image.rgb[i + 2]);
    return static_cast<int>(colours.size());
}

std::string pixel(const RgbImage& image, size_t index) {
    const uint8_t* p = &image.rgb[index * 3];
    return "(" + std::to_string(p[0]) + "," + std::to_string(p[1]) + "," + std::to_string(p[2]) + ")";
}

// "" when both are the same size and their RGB bytes are equal; else how they differ. Both are
// then written to a folder that outlives the test, for a look.
std::string difference(const RgbImage& shown, const RgbImage& captured) {
    std::string what;
    if (shown.width != captured.width || shown.height != captured.height) {
        what = "the window is " + std::to_string(shown.width) + "x" + std::to_string(shown.height) + ", the frame " +
               std::to_string(captured.width) + "x" + std::to_string(captured.height);
    } else if (shown.rgb != captured.rgb) {
        long count = 0;
        size_t first = 0;
        for (size_t i = 0; i < shown.rgb.size() / 3; ++i)
            if (std::memcmp(&shown.rgb[i * 3], &captured.rgb[i * 3], 3) != 0 && count++ == 0) first = i;
        what = std::to_string(count) + " pixels differ; the first at x " + std::to_string(first % shown.width) + ", y " +
               std::to_string(first / shown.width) + " (from the top): window " + pixel(shown, first) + ", capture " +
               pixel(captured, first);
    }
    if (what.empty()) return what;
    std::string folder = (fs::temp_directory_path() / "vantor-capture-vs-player-XXXXXX").string();
    if (mkdtemp(folder.data())) {
        WritePng(folder + "/window.png", shown);
        WritePng(folder + "/capture.png", captured);
        what += "; both pictures are in " + folder;
    }
    return what;
}

TEST(CaptureMatchesPlayer, TheCapturedFrameIsWhatThePlayerWindowShows) {
    TempWorkDir dir;
    installTestPlugin("still_life.so", "still.so");
    writeFile("data/demo.file", DemoText().scene("Still", 0, 1000000, {"still picture"}, {"still"}).text());

    // The player's window is 800x600, which is also the capture's size when none is given.
    ASSERT_EQ(capture({"--to", "0.1", "frames/"}), 0) << readFile("capture_stderr.txt");
    const RgbImage captured = DecodePng(readFile("frames/frame-000000.png"));
    EXPECT_GT(distinctColours(captured), 1000) << "the still life is drawn: shading and light make many colours";

    PrivateXServer x(1024, 768);
    ASSERT_FALSE(x.name().empty()) << "Xvfb did not start";
    PlayerProcess player(PLAYER_PATH, {"-w"}, {{"DISPLAY", x.name()}, {kSoftware, "1"}});
    ASSERT_TRUE(player.waitForWindow()) << player.standardError();
    WindowGrab grab(player.pid(), x.name().c_str());
    // The title shows the time of the last frame drawn and presented, twice a second. Every frame
    // of the demo is the same picture; by 1 s several have been presented and the loading screen
    // is gone.
    ASSERT_TRUE(waitUntil([&] {
        const auto title = grab.playerTitle();
        return title && DemoTimeFromTitle(*title) >= 1000;
    }, 120)) << "the title shows no demo time of 1 s or more: " << player.title() << "\n" << player.standardError();
    const std::optional<RgbImage> shown = grab.grabPlayer();
    ASSERT_TRUE(shown) << "the player window is gone";

    player.signal(SIGTERM);
    EXPECT_EQ(player.waitExit(), 0) << player.standardError();

    EXPECT_EQ(difference(*shown, captured), "");
}

}  // namespace
