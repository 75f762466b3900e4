// The file look-up (platform/files/find_file.h): a name found exactly costs about what the
// system's own look-up of the path does, against a bare stat in the same run; a name found only
// by ignoring case, in a folder of 200 files, is shown beside it.
#include <benchmark/benchmark.h>
#include <sys/stat.h>

#include <chrono>
#include <string>

#include "bench/bench_support.h"
#include "bench/summary.h"
#include "platform/files/find_file.h"

namespace {
void makeFolder() {
    static const bool made = [] {
        for (int i = 0; i < 200; ++i) WriteWholeFile("names/data/file" + std::to_string(i) + ".frag", "x");
        WriteWholeFile("names/data/plasma.frag", "x");
        return true;
    }();
    benchmark::DoNotOptimize(made);
}

void BM_FindFileExact(benchmark::State& state) {
    makeFolder();
    const std::string path = "names/data/plasma.frag";
    double found = 0, stats = 0;
    bool statFirst = true;
    for (auto _ : state) {
        // Alternated, so that both see the same caches and load.
        auto timeStat = [&] {
            const auto t0 = std::chrono::steady_clock::now();
            for (int i = 0; i < 1000; ++i) {
                struct stat info;
                benchmark::DoNotOptimize(stat(path.c_str(), &info));
            }
            stats += std::chrono::duration<double, std::nano>(std::chrono::steady_clock::now() - t0).count();
        };
        if (statFirst) timeStat();
        const auto t0 = std::chrono::steady_clock::now();
        for (int i = 0; i < 1000; ++i) benchmark::DoNotOptimize(FindFile(path).found);
        found += std::chrono::duration<double, std::nano>(std::chrono::steady_clock::now() - t0).count();
        if (!statFirst) timeStat();
        statFirst = !statFirst;
    }
    const double n = static_cast<double>(state.iterations()) * 1000;
    state.counters["stat_ns"] = stats / n;
    state.counters["find_ns"] = found / n;
    state.counters["ratio"] = found / stats;
}
BENCHMARK(BM_FindFileExact);

void BM_FindFileByCase(benchmark::State& state) {
    makeFolder();
    for (auto _ : state) benchmark::DoNotOptimize(FindFile("Names\\Data\\Plasma.FRAG").caseDiffers);
}
BENCHMARK(BM_FindFileByCase)->Unit(benchmark::kMicrosecond);

const bool figures = AddFigures({
    {"BM_FindFileExact", "stat_ns", "file look-up: baseline (stat of the path), ns"},
    {"BM_FindFileExact", "find_ns", "file look-up: a name found exactly, ns"},
    {"BM_FindFileExact", "ratio", "file look-up: found exactly / baseline", Goal::AtMost, 1.5},
});
}  // namespace
