// Frame rate: an empty demo in the player's window, run by the main loop's own passes, against
// a bare SDL loop that only clears and swaps, in the same run and on the same display, with
// vertical sync off for both; each runs for half a second of wall time per iteration, taking turns, six times.
// Needs an X display: scripts/bench.sh runs the benchmarks under a virtual one (Xvfb, with
// Mesa's software renderer) when there is none.
#include <benchmark/benchmark.h>

#include <GL/gl.h>
#include <SDL.h>

#include <chrono>
#include <cstdlib>
#include <string>

#include "bench/bench_support.h"
#include "tests/support/fixtures/demo_text.h"
#include "playback/demo.h"
#include "platform/window/gl_window.h"
#include "playback/window/player_window.h"
#include "bench/summary.h"

namespace {
using Clock = std::chrono::steady_clock;
constexpr double kSeconds = 0.5;
constexpr int kWarmUpFrames = 30;

double secondsSince(Clock::time_point start) { return std::chrono::duration<double>(Clock::now() - start).count(); }

// Frames per second of a window that is cleared and swapped, and nothing else.
double bareLoopFps() {
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) return 0;
    SDL_GL_SetAttribute(SDL_GL_RED_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_GREEN_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_BLUE_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_ALPHA_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
    SDL_Window* window = SDL_CreateWindow("bare loop", 0, 0, 800, 600, SDL_WINDOW_OPENGL | SDL_WINDOW_SHOWN);
    SDL_GLContext context = window ? SDL_GL_CreateContext(window) : nullptr;
    double fps = 0;
    if (context) {
        SDL_GL_SetSwapInterval(0);
        auto frame = [&] {
            for (SDL_Event event; SDL_PollEvent(&event);) {
            }
            glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
            SDL_GL_SwapWindow(window);
        };
        for (int i = 0; i < kWarmUpFrames; ++i) frame();
        const auto start = Clock::now();
        int64_t frames = 0;
        for (; secondsSince(start) < kSeconds; ++frames) frame();
        fps = static_cast<double>(frames) / secondsSince(start);
        SDL_GL_DeleteContext(context);
    }
    if (window) SDL_DestroyWindow(window);
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
    return fps;
}

// Frames per second of the player's window with an empty demo (data/demo.file, written by the
// benchmark), through the main loop's passes; messages it handles meanwhile count as time.
double playerFps(SoundLibrary& sound) {
    PlayerWindow window;
    PlayDesc desc;
    desc.window.fullscreen = false;
    if (!startDemoInWindow(window, desc, sound)) return 0;
    SetGLSwapInterval(0);  // the player turns vertical sync on; measured without it
    int64_t frames = 0;
    while (frames < kWarmUpFrames && window.runLoopPass() != LoopPass::End) frames += 1;
    frames = 0;
    const auto start = Clock::now();
    while (secondsSince(start) < kSeconds) {
        const LoopPass pass = window.runLoopPass();
        if (pass == LoopPass::End) break;
        if (pass == LoopPass::Frame) ++frames;
    }
    const double fps = static_cast<double>(frames) / secondsSince(start);
    window.state().Demo.reset();  // while its context is current, as a close request does
    window.CloseGLWindow();
    return fps;
}

void BM_FrameRate(benchmark::State& state) {
    if (!HasDisplayOrSkip(state)) return;
    DemoText{.title = "Empty demo", .loadingText = ""}.write();  // no scenes
    NullSoundLibrary sound;

    double bare = 0, player = 0;
    bool bareFirst = true;
    for (auto _ : state) {
        const double first = bareFirst ? bareLoopFps() : playerFps(sound);
        const double second = bareFirst ? playerFps(sound) : bareLoopFps();
        bare += bareFirst ? first : second;
        player += bareFirst ? second : first;
        bareFirst = !bareFirst;
    }
    if (bare <= 0 || player <= 0) {
        state.SkipWithError("a window did not open");
        return;
    }
    const double n = static_cast<double>(state.iterations());
    state.counters["bare_fps"] = bare / n;
    state.counters["player_fps"] = player / n;
    state.counters["ratio"] = player / bare;
}
BENCHMARK(BM_FrameRate)->Iterations(6)->Unit(benchmark::kMillisecond);

const bool figures = AddFigures({
    {"BM_FrameRate/iterations:6", "bare_fps", "frame rate: bare SDL loop (clear, swap), FPS"},
    {"BM_FrameRate/iterations:6", "player_fps", "frame rate: empty demo in the player's loop, FPS"},
    {"BM_FrameRate/iterations:6", "ratio", "frame rate: player / bare loop", Goal::AtLeast, 0.9},
});
}  // namespace
