// The watchdog of the preview and the capture: a frame of the dispatch demo with its progress
// noted after each frame and its thread looking on, beside the same frame without it. The two
// alternate frame by frame, timed in the thread's CPU time, as the dispatch benchmark does.
#include <benchmark/benchmark.h>

#include <ctime>
#include <optional>

#include "bench/dispatch_demo.h"
#include "bench/summary.h"
#include "platform/signals/fatal_signal.h"
#include "platform/signals/stall_watch.h"
#include "plugins/plugin_call.h"

namespace {
double threadNanoseconds() {
    timespec t;
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) * 1e9 + static_cast<double>(t.tv_nsec);
}

void BM_WatchedFrame(benchmark::State& state) {
    InstallFatalSignalReport("vantor2-bench", DescribePluginCall);
    DispatchDemo d;
    d.demo.PlayFrame();
    std::optional<StallWatch> watch;
    watch.emplace(StallWatchDesc{.seconds = 10, .describe = DescribeHungPluginCall});

    double watched = 0, bare = 0;
    bool watchedFirst = true;
    for (auto _ : state) {
        const auto t0 = threadNanoseconds();
        benchmark::DoNotOptimize(d.demo.PlayFrame());
        if (watchedFirst) watch->progress();
        const auto t1 = threadNanoseconds();
        benchmark::DoNotOptimize(d.demo.PlayFrame());
        if (!watchedFirst) watch->progress();
        const auto t2 = threadNanoseconds();
        watched += watchedFirst ? t1 - t0 : t2 - t1;
        bare += watchedFirst ? t2 - t1 : t1 - t0;
        state.SetIterationTime((watchedFirst ? t1 - t0 : t2 - t1) * 1e-9);
        watchedFirst = !watchedFirst;
    }
    watch.reset();
    state.counters["ratio"] = watched / bare;
    state.counters["frame_ns"] = watched / static_cast<double>(state.iterations());
}
BENCHMARK(BM_WatchedFrame)->UseManualTime()->Unit(benchmark::kMicrosecond);

const bool figures = AddFigures({
    {"BM_WatchedFrame/manual_time", "ratio", "watchdog: a watched frame / the same frame unwatched", Goal::AtMost, 1.01},
});
}  // namespace
