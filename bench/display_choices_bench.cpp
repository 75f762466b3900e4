// Display choices: the player full screen on a 1920x1080 X server of its own, at the desktop's
// size with the 4:3 picture kept (the bars cleared before every swap) against the usual start
// (the 800x600 mode switch, which on this one-mode screen also ends at 1920x1080). Each run takes
// its start-up (the window opened, the demo loaded and started, the first frame shown) and then
// a quarter of a second of frames with vertical sync off, of which the median frame counts; the
// two take turns, six times.
//
// Two demos: one whose example gradient plug-in paints the background, as every demo's first
// layer does (the figure with the goal), and an empty one, whose frame is the player's own work
// alone. The empty frame never wakes Mesa's software rasterizer, which any drawing, the bars'
// clear included, does; the gap there is what a demo drawing nothing would pay.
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
constexpr double kSeconds = 0.25;
constexpr int kWarmUpFrames = 30;

double secondsSince(Clock::time_point start) { return std::chrono::duration<double>(Clock::now() - start).count(); }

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
    if (!frames.empty()) {
        std::nth_element(frames.begin(), frames.begin() + frames.size() / 2, frames.end());
        run.frameSeconds = frames[frames.size() / 2];
    }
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

void writeDemo(bool background) {
    if (!background) {
        DemoText{.title = "Empty demo", .loadingText = ""}.write();  // no scenes
        return;
    }
    // Once: a plug-in stays loaded, and a copy over its file would change the code it runs.
    std::filesystem::create_directories("plugins");
    if (!std::filesystem::exists("plugins/gradient.so"))
        std::filesystem::copy_file(EXAMPLE_DEMO_DIR "/plugins/gradient.so", "plugins/gradient.so");
    DemoText demo{.title = "Background", .loadingText = ""};
    demo.scene("Sky", 0, 1000000, {"plugins/gradient.so 0.1,0.2,0.6,0.9,0.5,0.2"}, {"plugins/gradient.so"});
    demo.write();
}

void BM_DisplayChoices(benchmark::State& state) {
    const bool background = state.range(0) != 0;
    PrivateXServer x(1920, 1080);
    if (x.name().empty()) {
        state.SkipWithError("Xvfb did not start");
        return;
    }
    DisplaySwitch onIt(x.name());
    writeDemo(background);
    NullSoundLibrary sound;
    const DisplayChoices usual, kept{.screen = Screen::Desktop, .aspect = Aspect::Keep};

    Run sumUsual, sumKept;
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
        sumUsual.startSeconds += u.startSeconds;
        sumUsual.frameSeconds += u.frameSeconds;
        sumKept.startSeconds += k.startSeconds;
        sumKept.frameSeconds += k.frameSeconds;
        usualFirst = !usualFirst;
    }
    const double n = static_cast<double>(state.iterations());
    state.counters["usual_frame_us"] = sumUsual.frameSeconds / n * 1e6;
    state.counters["kept_frame_us"] = sumKept.frameSeconds / n * 1e6;
    state.counters["frame_ratio"] = sumKept.frameSeconds / sumUsual.frameSeconds;
    state.counters["usual_start_ms"] = sumUsual.startSeconds / n * 1e3;
    state.counters["kept_start_ms"] = sumKept.startSeconds / n * 1e3;
    state.counters["start_ratio"] = sumKept.startSeconds / sumUsual.startSeconds;
}
BENCHMARK(BM_DisplayChoices)->ArgName("background")->Arg(1)->Arg(0)->Iterations(6)->Unit(benchmark::kMillisecond);

const char* kDrawn = "BM_DisplayChoices/background:1/iterations:6";
const char* kEmpty = "BM_DisplayChoices/background:0/iterations:6";
const bool figures = AddFigures({
    {kDrawn, "usual_frame_us", "display: background frame, 800x600 switch on 1920x1080, us"},
    {kDrawn, "kept_frame_us", "display: background frame, desktop + keep on 1920x1080, us"},
    {kDrawn, "frame_ratio", "display: background frame, desktop + keep / usual", Goal::AtMost, 1.02},
    {kDrawn, "usual_start_ms", "display: start-up, 800x600 switch, ms"},
    {kDrawn, "kept_start_ms", "display: start-up, desktop + keep, ms"},
    {kDrawn, "start_ratio", "display: start-up, desktop + keep / usual", Goal::AtMost, 1.10},
    {kEmpty, "frame_ratio", "display: empty frame, desktop + keep / usual"},
});
}  // namespace
