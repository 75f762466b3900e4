// The example demo, played by the real player under X from a copy of its folder, runs to its
// end by itself and exits with 0; every example plug-in is loaded and receives its lines while
// the demo plays; and the frames the window shows hold the pictures the demo describes.
//
// It runs in real time (the demo lasts 46 seconds), with SDL's dummy audio driver. A forwarding
// test plug-in stands in front of each example plug-in and notes what it receives; the frames are
// read from the X server through the player window.
#include <gtest/gtest.h>


#include <chrono>
#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <sstream>

#include "tests/examples/expected_texts.h"
#include "tests/support/processes/player_process.h"
#include "tests/support/fixtures/temp_dir.h"
#include "lib/window_grab/window_grab.h"

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

struct Note {
    std::string plugin;
    long second;
    std::string entry;
    std::string text;
};

std::vector<Note> readNotes(const std::string& path) {
    std::vector<Note> notes;
    std::ifstream in(path);
    std::string line;
    while (std::getline(in, line)) {
        std::istringstream fields(line);
        Note n;
        std::string second;
        std::getline(fields, n.plugin, '\t');
        std::getline(fields, second, '\t');
        std::getline(fields, n.entry, '\t');
        std::getline(fields, n.text);
        n.second = std::stol(second);
        notes.push_back(n);
    }
    return notes;
}

// The demo's folder, with a forwarder in front of every example plug-in.
void installExampleWithForwarders() {
    const fs::path built(EXAMPLE_DEMO_BUILT);
    fs::copy(built / "data", "data", fs::copy_options::recursive);
    fs::create_directories("plugins");
    for (const auto& entry : fs::directory_iterator(built / "plugins")) {
        const fs::path name = entry.path().filename();
        fs::copy_file(entry.path(), fs::path("plugins") / (name.string() + ".real"));
        fs::copy_file(FORWARDER_PLUGIN, fs::path("plugins") / name);
    }
}

struct Shot {
    long time;
    RgbImage image;
    std::array<int, 3> at(double fx, double fy) const {
        const int x = int(fx * (image.width - 1)), y = int(fy * (image.height - 1));
        const uint8_t* p = &image.rgb[(size_t(y) * image.width + x) * 3];
        return {p[0], p[1], p[2]};
    }
    int distinctColours() const {
        std::set<uint32_t> colours;
        for (size_t i = 0; i + 2 < image.rgb.size(); i += 3)
            colours.insert(uint32_t(image.rgb[i]) << 16 | uint32_t(image.rgb[i + 1]) << 8 | image.rgb[i + 2]);
        return int(colours.size());
    }
    int count(std::array<int, 3> colour) const {
        int n = 0;
        for (size_t i = 0; i + 2 < image.rgb.size(); i += 3)
            n += image.rgb[i] == colour[0] && image.rgb[i + 1] == colour[1] && image.rgb[i + 2] == colour[2];
        return n;
    }
};

// Grabs the player's window once its title shows each of the demo times, in order.
std::vector<Shot> grabAt(PlayerProcess& player, const std::vector<long>& times, double seconds) {
    WindowGrab grab(player.pid());
    std::vector<Shot> shots;
    for (long wanted : times) {
        if (!player.waitForDemoTime(wanted, seconds)) break;
        if (auto image = grab.grabPlayer()) shots.push_back({DemoTimeFromTitle(player.title()), *image});
    }
    return shots;
}

TEST(ExampleDemoEndToEnd, PlaysToItsEndWithEveryPluginDrawing) {
    TempWorkDir dir;
    installExampleWithForwarders();
    const std::string calls = dir.path() + "/forwarded_calls.txt";

    const auto started = Clock::now();
    PlayerProcess player(PLAYER, {"-w"}, {{"VANTOR_CALLS_FILE", calls}});
    ASSERT_GT(player.pid(), 0) << "cannot start " << PLAYER;
    // The title, the cube, the cube over the shaders' sky, the ring: the window's title shows
    // the demo time twice a second. The bounds are for a player that hangs; the demo lasts 46 s.
    const std::vector<Shot> shots = grabAt(player, {5000, 16000, 21000, 33000}, 150);
    const int exitCode = player.waitExit(150);
    const double seconds = std::chrono::duration<double>(Clock::now() - started).count();

    EXPECT_EQ(exitCode, 0) << player.standardError();
    EXPECT_GE(seconds, 46) << "the demo lasts 46 seconds and ends by itself";

    // Every example plug-in loaded (through its forwarder) and received its lines while playing.
    const std::vector<Note> notes = readNotes(calls);
    const auto expected = ExpectedExecuteTexts(ReadExampleDemo());
    ASSERT_EQ(expected.size(), 6u);
    for (const auto& [plugin, texts] : expected) {
        SCOPED_TRACE(plugin);
        std::vector<std::string> setup;
        std::set<std::string> played;
        long lastSecond = -1;
        for (const Note& n : notes) {
            if (n.plugin != plugin) continue;
            if (n.entry == "Forwarding" || n.entry == "InitDLL" || n.entry == "AssignController")
                setup.push_back(n.entry + " '" + n.text + "'");
            if (n.entry == "ExecuteDLL" && n.second >= 0) played.insert(n.text);
            if (n.entry == "setTimeDLL") lastSecond = n.second;
        }
        EXPECT_EQ(setup, (std::vector<std::string>{"Forwarding 'loaded'", "InitDLL ''", "AssignController 'data/controllers.txt'"}));
        EXPECT_EQ(played, texts);
        EXPECT_GE(lastSecond, 45) << "received the time until the end";
    }

    // The frames show the demo's pictures, not an empty or a loading screen.
    ASSERT_EQ(shots.size(), 4u);
    for (const Shot& s : shots) {
        SCOPED_TRACE("demo time " + std::to_string(s.time));
        EXPECT_GE(s.image.width, 800);
        EXPECT_GE(s.image.height, 600);
        EXPECT_GT(s.distinctColours(), 100) << "gradients, stars, shaders and lit boxes have many colours";
        EXPECT_LT(s.count({128, 128, 128}), s.image.width * s.image.height / 100) << "not the grey of loading";
    }
    // The title "VANTOR2 PLAYER" in white letters of 9-pixel dots.
    EXPECT_GT(shots[0].count({255, 255, 255}), 5000);
    // The gold cube in the middle.
    const auto gold = shots[1].at(0.5, 0.5);
    EXPECT_TRUE(gold[0] > 120 && gold[0] > gold[1] && gold[1] > gold[2]) << gold[0] << ',' << gold[1] << ',' << gold[2];
    // The shaders' sky covers the dark star field: bright bands in every corner.
    for (const auto& [x, y] : {std::pair{0.05, 0.05}, {0.95, 0.05}, {0.05, 0.7}, {0.95, 0.7}}) {
        const auto sky = shots[2].at(x, y);
        EXPECT_GT(sky[0] + sky[1] + sky[2], 150) << x << ',' << y << ": " << sky[0] << ',' << sky[1] << ',' << sky[2];
    }
    // The white centre box of the ring, lit: grey to white, no colour cast.
    const auto centre = shots[3].at(0.5, 0.5);
    EXPECT_TRUE(centre[0] > 60 && std::abs(centre[0] - centre[1]) < 30 && std::abs(centre[1] - centre[2]) < 40)
        << centre[0] << ',' << centre[1] << ',' << centre[2];
}

}  // namespace
