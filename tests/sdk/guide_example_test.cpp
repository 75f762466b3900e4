// The plug-in that sdk/GUIDE.md shows, built from the guide's text, does what the guide says:
// a square of the line's colour whose half size pulses between 0.5 and 1 times the given size.
#include <gtest/gtest.h>

#include <dlfcn.h>

#include <cstdio>
#include <fstream>
#include <string>

#include "tests/examples/loaded_plugin.h"
#include "tests/support/displays/player_gl.h"

namespace {

// Half the width of the square drawn at the picture's middle row, in pixels.
int halfWidth(const Picture& p) {
    int n = 0;
    for (int x = 0; x < p.width; ++x) n += !(p.at(x, 300) == PlayerGl::kClearGrey);
    return n / 2;
}

TEST(GuideExample, DrawsAPulsingSquareAndRefusesMalformedLines) {
    PlayerGl gl;
    LoadedPlugin pulse("pulse.so");
    pulse.init();
    pulse.controller("data/controllers.txt");

    auto draw = [&](const char* time, const char* line) {
        pulse.time(time);
        gl.beginScene();
        const GlState before = gl.state();
        pulse.execute(line);
        EXPECT_EQ(gl.state(), before) << line;
        gl.endScene();
        return gl.readFrame();
    };

    const Picture rest = draw("0", "1,1,0,0,0,1");       // sin 0: three quarters of the size
    const Picture peak = draw("250", "1,1,0,0,0,1");     // a quarter second: the full size
    const Picture low = draw("1750", "1,1,0,0,0,1");     // three quarters: half the size
    EXPECT_EQ(rest.at(400, 300), (Rgb{255, 0, 0}));
    // At depth 6 with a 45 degree view, one unit is 300 / (6 tan 22.5) = 120.7 pixels.
    EXPECT_NEAR(halfWidth(peak), 120.7, 2);
    EXPECT_NEAR(halfWidth(rest), 0.75 * 120.7, 2);
    EXPECT_NEAR(halfWidth(low), 0.5 * 120.7, 2);

    for (const char* malformed : {"1,1,0,0", "1,1,0,0,0,1,7", "big,1,0,0,0,1", "nan,1,0,0,0,1", "-1,1,0,0,0,1", ""})
        EXPECT_EQ(draw("0", malformed).countDifferentFrom(PlayerGl::kClearGrey), 0) << "'" << malformed << "'";
}

// The track "pulse.rate" sets how many pulses a second: at 2, the full size comes at 125 ms.
TEST(GuideExample, PulsesAsOftenAsItsTrackSays) {
    const std::string path = testing::TempDir() + "guide_example_controllers.txt";
    {
        std::ofstream file(path);
        file << "track pulse.rate\n  0s 2\n";
    }
    PlayerGl gl;
    LoadedPlugin pulse("pulse.so");
    pulse.init();
    pulse.controller(path.c_str());
    pulse.time("125");
    gl.beginScene();
    pulse.execute("1,1,0,0,0,1");
    gl.endScene();
    EXPECT_NEAR(halfWidth(gl.readFrame()), 120.7, 2);
    // The library is loaded once for every test here: read the file gone, back to once a second.
    std::remove(path.c_str());
    pulse.controller(path.c_str());
}

// The guide's first trap, in the state the player gives plug-ins: a square drawn after another
// at the same depth does not cover it, it shows only around it.
TEST(GuideExample, ALaterSquareAtTheSameDepthStaysBehind) {
    PlayerGl gl;
    LoadedPlugin pulse("pulse.so");
    pulse.init();
    pulse.time("250");  // full size: half sizes of 1 and 1.5 units, 121 and 181 pixels
    gl.beginScene();
    pulse.execute("1,1,0,0,0,0");    // red, layer 0
    pulse.execute("1.5,0,1,0,0,1");  // green and larger, layer 1, at the same depth
    gl.endScene();
    const Picture frame = gl.readFrame();
    EXPECT_EQ(frame.at(400, 300), (Rgb{255, 0, 0}));
    EXPECT_EQ(frame.at(400 + 150, 300), (Rgb{0, 255, 0}));
}

// Built by the SDK's helper with no build type named, the plug-in keeps its line information, so
// an offset from a crash report resolves to the author's source line.
TEST(GuideExample, AnOffsetIntoItResolvesToItsSourceLine) {
    const std::string path = EXAMPLE_PLUGIN_DIR "/pulse.so";
    void* module = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
    ASSERT_NE(module, nullptr) << dlerror();
    void* entry = dlsym(module, "ExecuteDLL");
    Dl_info info{};
    ASSERT_TRUE(entry && dladdr(entry, &info));
    char command[1024];
    std::snprintf(command, sizeof command, "addr2line -e '%s' 0x%zx 2>&1", path.c_str(),
                  static_cast<size_t>(static_cast<char*>(entry) - static_cast<char*>(info.dli_fbase)));
    std::string resolved;
    if (std::FILE* pipe = popen(command, "r")) {
        char buffer[1024];
        for (size_t got; (got = std::fread(buffer, 1, sizeof buffer, pipe)) > 0;) resolved.append(buffer, got);
        pclose(pipe);
    }
    EXPECT_NE(resolved.find("pulse.c:"), std::string::npos) << command << "\n" << resolved;
    dlclose(module);
}

}  // namespace
