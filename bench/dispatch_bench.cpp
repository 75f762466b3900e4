// Dispatch: what PlayFrame costs beside the least any correct player must do for the same frame
// (PlayBaselineFrame: one clock read per scene, and every plug-in call with its text copied
// from a buffer built beforehand). The two alternate frame by frame, so both see the same
// machine; the ratio is the player's overhead on top of the calls themselves. Both are timed in
// the thread's CPU time, so that another process taking the core does not count as either's.
#include <benchmark/benchmark.h>

#include <chrono>
#include <ctime>

#include "bench/dispatch_demo.h"
#include "bench/summary.h"

namespace {
// On Windows the thread's CPU time advances in scheduler ticks (10 ms or more), far coarser than
// a frame, so the wall clock (the performance counter) is read there instead.
double threadNanoseconds() {
#ifdef _WIN32
    return static_cast<double>(std::chrono::duration_cast<std::chrono::nanoseconds>(
                                   std::chrono::steady_clock::now().time_since_epoch())
                                   .count());
#endif
    timespec t;
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) * 1e9 + static_cast<double>(t.tv_nsec);
}

void BM_Dispatch(benchmark::State& state) {
    DispatchDemo d;
    d.demo.PlayFrame();  // the first frame starts the music and sizes the buffers

    double engine = 0, baseline = 0;
    bool engineFirst = true;
    for (auto _ : state) {
        // Which one goes first alternates, so neither always finds the other's cache state.
        const auto t0 = threadNanoseconds();
        if (engineFirst) benchmark::DoNotOptimize(d.demo.PlayFrame());
        else benchmark::DoNotOptimize(PlayBaselineFrame(d.baseline));
        const auto t1 = threadNanoseconds();
        if (engineFirst) benchmark::DoNotOptimize(PlayBaselineFrame(d.baseline));
        else benchmark::DoNotOptimize(d.demo.PlayFrame());
        const auto t2 = threadNanoseconds();
        const double first = t1 - t0, second = t2 - t1;
        const double frame = engineFirst ? first : second;
        engine += frame;
        baseline += engineFirst ? second : first;
        state.SetIterationTime(frame * 1e-9);
        engineFirst = !engineFirst;
    }
    const double frames = static_cast<double>(state.iterations());
    state.counters["frame_ns"] = engine / frames;
    state.counters["baseline_ns"] = baseline / frames;
    state.counters["ratio"] = engine / baseline;
    state.counters["calls"] = static_cast<double>(d.callsPerFrame);
}
BENCHMARK(BM_Dispatch)->UseManualTime()->Unit(benchmark::kMicrosecond);

const bool figures = AddFigures({
    {"BM_Dispatch/manual_time", "frame_ns", "dispatch: PlayFrame, ns per frame (3072 plug-in calls)"},
    {"BM_Dispatch/manual_time", "baseline_ns", "dispatch: baseline, ns per frame"},
    {"BM_Dispatch/manual_time", "ratio", "dispatch: PlayFrame / baseline", Goal::AtMost, 1.5},
});
}  // namespace
