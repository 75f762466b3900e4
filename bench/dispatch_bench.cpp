// Dispatch: what PlayFrame costs beside the least any correct player must do for the same frame
// (PlayBaselineFrame: one clock read per scene, and every plug-in call with its text copied
// from a buffer built beforehand). The two alternate frame by frame, so both see the same
// machine; the ratio is the player's overhead on top of the calls themselves.
//
// Two clocks time them. BM_Dispatch takes the thread's CPU time, so that another process taking
// the core counts as neither's; it runs where that clock is fine-grained (not on Windows, where
// it advances in scheduler ticks of 10 ms or more). BM_DispatchWall takes the wall clock on every
// system alike, and is the one to compare builds for different systems on one machine with (the
// Windows builds under Wine against the Linux one): each frame is timed alone, and the figure is
// the mean of the middle half of the frames, so those that lost the core to another process
// fall out as long as they are fewer than a quarter, and the wall clock's steps (100 ns under
// Wine) average out. Its clock:0 case plays with a tick that never moves: the same frame
// without the system clock's reads, which cost the most where they differ most between
// systems (each one a system call under Wine).
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <ctime>
#include <vector>

#include "bench/dispatch_demo.h"
#include "bench/summary.h"

namespace {
double wallNanoseconds() {
    return static_cast<double>(
        std::chrono::duration_cast<std::chrono::nanoseconds>(std::chrono::steady_clock::now().time_since_epoch()).count());
}

#ifndef _WIN32
double threadNanoseconds() {
    timespec t;
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) * 1e9 + static_cast<double>(t.tv_nsec);
}
#endif

// Plays PlayFrame and the baseline frame in turn, once per iteration, and hands each pair's
// times to `take(engine, baseline)`; the engine's frame is the iteration's time.
template <typename Take>
void alternate(benchmark::State& state, DispatchDemo& d, double (*now)(), Take take) {
    d.demo.PlayFrame();  // the first frame starts the music and sizes the buffers
    bool engineFirst = true;
    for (auto _ : state) {
        // Which one goes first alternates, so neither always finds the other's cache state.
        const auto t0 = now();
        if (engineFirst) benchmark::DoNotOptimize(d.demo.PlayFrame());
        else benchmark::DoNotOptimize(PlayBaselineFrame(d.baseline));
        const auto t1 = now();
        if (engineFirst) benchmark::DoNotOptimize(PlayBaselineFrame(d.baseline));
        else benchmark::DoNotOptimize(d.demo.PlayFrame());
        const auto t2 = now();
        const double first = t1 - t0, second = t2 - t1;
        const double engine = engineFirst ? first : second;
        take(engine, engineFirst ? second : first);
        state.SetIterationTime(engine * 1e-9);
        engineFirst = !engineFirst;
    }
    state.counters["calls"] = static_cast<double>(d.callsPerFrame);
}

#ifndef _WIN32
void BM_Dispatch(benchmark::State& state) {
    DispatchDemo d;
    double engine = 0, baseline = 0;
    alternate(state, d, threadNanoseconds, [&](double e, double b) {
        engine += e;
        baseline += b;
    });
    const double frames = static_cast<double>(state.iterations());
    state.counters["frame_ns"] = engine / frames;
    state.counters["baseline_ns"] = baseline / frames;
    state.counters["ratio"] = engine / baseline;
}
BENCHMARK(BM_Dispatch)->UseManualTime()->Unit(benchmark::kMicrosecond);
#endif

// The mean of the values between the first and the third quartile.
double middleHalfMean(std::vector<double>& values) {
    if (values.empty()) return 0;
    std::sort(values.begin(), values.end());
    const size_t from = values.size() / 4, to = std::max(from + 1, values.size() - values.size() / 4);
    double sum = 0;
    for (size_t i = from; i < to; ++i) sum += values[i];
    return sum / static_cast<double>(to - from);
}

void BM_DispatchWall(benchmark::State& state) {
    const uint32_t still = 1000;
    DispatchDemo d({}, state.range(0) != 0 ? DemoTick{} : tickOf(still));
    std::vector<double> engine, baseline;
    alternate(state, d, wallNanoseconds, [&](double e, double b) {
        engine.push_back(e);
        baseline.push_back(b);
    });
    const double e = middleHalfMean(engine), b = middleHalfMean(baseline);
    state.counters["frame_ns"] = e;
    state.counters["baseline_ns"] = b;
    state.counters["ratio"] = b > 0 ? e / b : 0;
}
BENCHMARK(BM_DispatchWall)->ArgName("clock")->Arg(1)->Arg(0)->UseManualTime()->Unit(benchmark::kMicrosecond);

const bool figures = AddFigures({
#ifndef _WIN32
    {"BM_Dispatch/manual_time", "frame_ns", "dispatch: PlayFrame, ns per frame (3072 plug-in calls)"},
    {"BM_Dispatch/manual_time", "baseline_ns", "dispatch: baseline, ns per frame"},
    {"BM_Dispatch/manual_time", "ratio", "dispatch: PlayFrame / baseline", Goal::AtMost, 1.5},
#endif
    {"BM_DispatchWall/clock:1/manual_time", "frame_ns", "dispatch, wall clock: PlayFrame, ns per frame"},
    {"BM_DispatchWall/clock:1/manual_time", "ratio", "dispatch, wall clock: PlayFrame / baseline", Goal::AtMost, 1.5},
    {"BM_DispatchWall/clock:0/manual_time", "frame_ns", "dispatch, wall clock, no clock reads: PlayFrame, ns"},
});
}  // namespace
