// Display choices: the player full screen on a 1920x1080 X server of its own, at the desktop's
// size with the 4:3 picture kept (the bars cleared before every swap) against the usual start
// (the 800x600 mode switch, which on this one-mode screen also ends at 1920x1080). Each run takes
// its start-up (the window opened, the demo loaded and started, the first frame shown) and then
// 0.4 s of frames with vertical sync off, of which the median frame counts.
//
// The two take turns in pairs, sixteen of them, the one going first alternating; each pair
// gives a ratio, and the figure is the median of the pairs' ratios, with its quartiles beside
// it as the spread. A change in the machine's load lasts longer than a pair, so it falls on both
// halves of the pair alike, and the few pairs it splits fall out of the median, where the
// ratio of the two sums lets every one of them count.
//
// Two demos: one drawn as the example is (its gradient sky, two star fields of 600 and 150
// points and a lit box turning, through the example's own plug-ins: the figure with the goal),
// and an empty one, whose frame is the player's own work alone. The empty frame never wakes
// Mesa's software rasterizer, which any drawing, the bars' clear included, does; the gap there
// is what a demo drawing nothing would pay.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "bench/bench_support.h"
#include "bench/summary.h"
#include "platform/window/gl_window.h"
#include "playback/demo.h"
#include "playback/window/player_window.h"
#include "tests/support/displays/private_x_server.h"
#include "tests/support/fixtures/demo_text.h"

namespace {
using Clock = std::chrono::steady_clock;
constexpr double kSeconds = 0.4;
constexpr int kPairs = 16;
constexpr int kWarmUpFrames = 30;

double secondsSince(Clock::time_point start) { return std::chrono::duration<double>(Clock::now() - start).count(); }

// The value below which the fraction q of the values lies (0.5: the median); 0 when there is none.
double quantile(std::vector<double> values, double q) {
    if (values.empty()) return 0;
    const size_t at = std::min(values.size() - 1, static_cast<size_t>(q * static_cast<double>(values.size())));
    std::nth_element(values.begin(), values.begin() + static_cast<std::ptrdiff_t>(at), values.end());
    return values[at];
}

struct Run {
    double startSeconds = 0, frameSeconds = 0;  // the median frame
};

Run play(const DisplayChoices& display, SoundLibrary& sound) {
    PlayerWindow window;
    PlayDesc desc;
    desc.window.display = display;
    const auto opening = Clock::now();
    if (!startDemoInWindow(window, desc, sound)) return {};
    Run run;
    for (LoopPass pass = LoopPass::Message; pass != LoopPass::Frame && pass != LoopPass::End;) pass = window.runLoopPass();
    run.startSeconds = secondsSince(opening);

    SetGLSwapInterval(0);  // measured without waiting for the display (Xvfb never waits anyway)
    for (int frames = 0; frames < kWarmUpFrames && window.runLoopPass() != LoopPass::End;) ++frames;
    std::vector<double> frames;
    const auto start = Clock::now();
    auto last = start;
    while (secondsSince(start) < kSeconds) {
        const LoopPass pass = window.runLoopPass();
        if (pass == LoopPass::End) break;
        if (pass != LoopPass::Frame) continue;
        const auto now = Clock::now();
        frames.push_back(std::chrono::duration<double>(now - last).count());  // with the messages before it
        last = now;
    }
    run.frameSeconds = quantile(frames, 0.5);
    window.state().Demo.reset();  // while its context is current, as a close request does
    window.CloseGLWindow();
    return run;
}

// DISPLAY names the private server while it lives.
class DisplaySwitch {
public:
    explicit DisplaySwitch(const std::string& name) {
        if (const char* given = std::getenv("DISPLAY")) previous_ = given;
        setenv("DISPLAY", name.c_str(), 1);
    }
    ~DisplaySwitch() {
        if (previous_) setenv("DISPLAY", previous_->c_str(), 1);
        else unsetenv("DISPLAY");
    }

private:
    std::optional<std::string> previous_;
};

void writeDemo(bool drawn) {
    if (!drawn) {
        DemoText{.title = "Empty demo", .loadingText = ""}.write();  // no scenes
        return;
    }
    // Once: a plug-in stays loaded, and a copy over its file would change the code it runs.
    std::filesystem::create_directories("plugins");
    for (const char* plugin : {"gradient.so", "stars.so", "box.so"}) {
        const std::string to = std::string("plugins/") + plugin;
        if (!std::filesystem::exists(to)) std::filesystem::copy_file(std::string(EXAMPLE_DEMO_DIR "/plugins/") + plugin, to);
    }
    DemoText demo{.title = "Drawn as the example", .loadingText = ""};
    const int32_t end = 1000000;
    demo.scenes.push_back({.name = "Backdrop",
                           .blocks = {{0, end}},
                           .layers = {{{"plugins/gradient.so 0.01,0.01,0.06,0.6,0.03,0.4"}, {"plugins/gradient.so"}},
                                      {{"plugins/stars.so 600,14,2,0.8,0.85,1", "plugins/stars.so 150,30,3,1,0.9,0.7"},
                                       {"plugins/stars.so"}}}});
    demo.scene("Cube", 0, end, {"plugins/box.so 1.2,40,1,0.72,0.2,0,0,-7"}, {"plugins/box.so"});
    demo.write();
}

void BM_DisplayChoices(benchmark::State& state) {
    const bool drawn = state.range(0) != 0;
    PrivateXServer x(1920, 1080);
    if (x.name().empty()) {
        state.SkipWithError("Xvfb did not start");
        return;
    }
    DisplaySwitch onIt(x.name());
    writeDemo(drawn);
    NullSoundLibrary sound;
    const DisplayChoices usual, kept{.screen = Screen::Desktop, .aspect = Aspect::Keep};

    std::vector<double> usualFrames, keptFrames, frameRatios, usualStarts, keptStarts, startRatios;
    bool usualFirst = true;
    for (auto _ : state) {
        const Run first = play(usualFirst ? usual : kept, sound);
        const Run second = play(usualFirst ? kept : usual, sound);
        const Run& u = usualFirst ? first : second;
        const Run& k = usualFirst ? second : first;
        if (u.frameSeconds <= 0 || k.frameSeconds <= 0) {
            state.SkipWithError("a window did not open");
            return;
        }
        usualFrames.push_back(u.frameSeconds);
        keptFrames.push_back(k.frameSeconds);
        frameRatios.push_back(k.frameSeconds / u.frameSeconds);
        usualStarts.push_back(u.startSeconds);
        keptStarts.push_back(k.startSeconds);
        startRatios.push_back(k.startSeconds / u.startSeconds);
        usualFirst = !usualFirst;
    }
    state.counters["usual_frame_us"] = quantile(usualFrames, 0.5) * 1e6;
    state.counters["kept_frame_us"] = quantile(keptFrames, 0.5) * 1e6;
    state.counters["frame_ratio"] = quantile(frameRatios, 0.5);
    state.counters["frame_ratio_q1"] = quantile(frameRatios, 0.25);
    state.counters["frame_ratio_q3"] = quantile(frameRatios, 0.75);
    state.counters["usual_start_ms"] = quantile(usualStarts, 0.5) * 1e3;
    state.counters["kept_start_ms"] = quantile(keptStarts, 0.5) * 1e3;
    state.counters["start_ratio"] = quantile(startRatios, 0.5);
}
BENCHMARK(BM_DisplayChoices)->ArgName("drawn")->Arg(1)->Arg(0)->Iterations(kPairs)->Unit(benchmark::kMillisecond);

const char* kDrawn = "BM_DisplayChoices/drawn:1/iterations:16";
const char* kEmpty = "BM_DisplayChoices/drawn:0/iterations:16";
const bool figures = AddFigures({
    {kDrawn, "usual_frame_us", "display: drawn frame, 800x600 switch on 1920x1080, us"},
    {kDrawn, "kept_frame_us", "display: drawn frame, desktop + keep on 1920x1080, us"},
    {kDrawn, "frame_ratio", "display: drawn frame, desktop + keep / usual", Goal::AtMost, 1.02},
    {kDrawn, "frame_ratio_q1", "display: drawn frame ratio, first quartile of pairs"},
    {kDrawn, "frame_ratio_q3", "display: drawn frame ratio, third quartile of pairs"},
    {kDrawn, "usual_start_ms", "display: start-up, 800x600 switch, ms"},
    {kDrawn, "kept_start_ms", "display: start-up, desktop + keep, ms"},
    {kDrawn, "start_ratio", "display: start-up, desktop + keep / usual", Goal::AtMost, 1.10},
    {kEmpty, "frame_ratio", "display: empty frame, desktop + keep / usual"},
});
}  // namespace
