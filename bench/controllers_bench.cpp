// Controller tracks (sdk/vantor2_controllers.h): one frame's evaluation of 256 tracks of 1,000
// keys each at increasing times, per track; and reading a file of 100,000 keys against reading
// its lines with fgets, in the same run and in thread CPU time.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <ctime>
#include <string>
#include <vector>

#include "bench/bench_support.h"
#include "bench/summary.h"
#include "vantor2_controllers.h"

namespace {
// CPU time of the calling thread, so time spent waiting or preempted does not count.
double threadNanoseconds() {
    timespec t;
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) * 1e9 + static_cast<double>(t.tv_nsec);
}

// `tracks` tracks of `keys` keys each, 100 ms apart, every ease in turn.
std::string tracksText(int tracks, int keys) {
    static const char* const eases[] = {"step", "linear", "smooth", "ramp"};
    std::string text;
    char line[96];
    for (int t = 0; t < tracks; ++t) {
        text += "track track." + std::to_string(t) + "\n";
        for (int k = 0; k < keys; ++k) {
            // The time is k tenths of a second, so key 123 is at 12.3s. 7919 shares no factor with
            // 1000, so 1,000 keys in a row take every value from 0.000 to 0.999 once, in scattered
            // order: track 0 starts 0.000, 0.919, 0.838. The ease shifts by one from each track to
            // the next.
            std::snprintf(line, sizeof line, "  %d.%01ds  %.4f  %s\n", k / 10, k % 10, ((k * 7919 + t) % 1000) * 0.001,
                          eases[(k + t) % 4]);
            text += line;
        }
    }
    return text;
}

// Report callback that drops its messages, so that the benchmark's output stays readable.
void quiet(void*, int, const char*) {}

// Parsing and the lookup of tracks by name happen before the clock starts, so the timed loop holds
// only evaluation through the handles. Time runs forward as in playback and goes back to the start
// after about 6,000 frames, 100 s of track time.
void BM_ControllersFrame(benchmark::State& state) {
    constexpr int kTracks = 256, kKeys = 1000;
    const std::string text = tracksText(kTracks, kKeys);
    vantor2_controllers* set = vantor2_controllers_create();
    vantor2_controllers_set_report(set, quiet, nullptr);
    vantor2_controllers_read_text(set, text.data(), text.size(), "bench");
    std::vector<vantor2_track*> handles;
    for (int t = 0; t < kTracks; ++t) handles.push_back(vantor2_controllers_track(set, ("track." + std::to_string(t)).c_str()));
    double ms = 0, sum = 0;
    const double t0 = threadNanoseconds();
    for (auto _ : state) {
        ms += 1000.0 / 60;  // one frame at 60 frames a second
        if (ms > kKeys * 100.0) ms = 0;  // past the last key: from the start again
        for (vantor2_track* handle : handles) sum += vantor2_track_value(handle, ms);
    }
    // Taken before the set is destroyed, so freeing the tracks is not measured.
    const double elapsed = threadNanoseconds() - t0;
    benchmark::DoNotOptimize(sum);
    vantor2_controllers_destroy(set);
    // The time is spread over frames and tracks: 256,000 ns for one frame would be 1,000 ns per
    // track.
    state.counters["ns_per_track"] = elapsed / (static_cast<double>(state.iterations()) * kTracks);
}
BENCHMARK(BM_ControllersFrame);

// The baseline: opening, reading and closing the file with no parsing. The buffer is larger than
// the longest line tracksText can make, so each fgets takes one whole line.
double timeLines(const std::string& path) {
    const double t0 = threadNanoseconds();
    std::FILE* file = std::fopen(path.c_str(), "rb");
    char line[256];
    size_t lines = 0;
    while (std::fgets(line, sizeof line, file)) ++lines;
    std::fclose(file);
    benchmark::DoNotOptimize(lines);
    return threadNanoseconds() - t0;
}

// Covers creating the set and reading the file into it, but not destroying it.
double timeRead(const std::string& path) {
    const double t0 = threadNanoseconds();
    vantor2_controllers* set = vantor2_controllers_create();
    vantor2_controllers_read(set, path.c_str());
    benchmark::DoNotOptimize(vantor2_controllers_count(set));
    const double t = threadNanoseconds() - t0;
    vantor2_controllers_destroy(set);
    return t;
}

// Each iteration times both readers on the same file, which is written once beforehand. The order
// alternates, so over the 20 iterations each goes first ten times and neither gains from always
// finding the file already cached by the other.
void BM_ControllersRead(benchmark::State& state) {
    const std::string path = "data/controllers_100k.txt";
    WriteWholeFile("data/.keep", "");
    WriteWholeFile(path, tracksText(100, 1000));
    double lines = 0, read = 0;
    bool linesFirst = true;
    for (auto _ : state) {
        if (linesFirst) lines += timeLines(path);
        const double once = timeRead(path);
        read += once;
        if (!linesFirst) lines += timeLines(path);
        linesFirst = !linesFirst;
        // The benchmark library wants seconds. This is the CPU time of the read alone, without the
        // baseline.
        state.SetIterationTime(once * 1e-9);
    }
    const double n = static_cast<double>(state.iterations());
    state.counters["lines_ms"] = lines / n * 1e-6;
    state.counters["read_ms"] = read / n * 1e-6;
    // Ratio of the two sums rather than a mean of ratios, so one odd iteration weighs little.
    state.counters["ratio"] = read / lines;
}
BENCHMARK(BM_ControllersRead)->UseManualTime()->Iterations(20)->Unit(benchmark::kMillisecond);

// The name Google Benchmark builds from the registration above; changing the iteration count or
// the manual timing changes it, and this string must follow.
const char* const kRead = "BM_ControllersRead/iterations:20/manual_time";
const bool figures = AddFigures({
    {"BM_ControllersFrame", "ns_per_track", "controllers: one frame, 256 tracks of 1000 keys, ns per track",
     Goal::AtMost, 2000},
    {kRead, "lines_ms", "controllers: baseline (fgets the lines of 100,000 keys), ms"},
    {kRead, "read_ms", "controllers: read the file of 100,000 keys, ms"},
    {kRead, "ratio", "controllers: read / baseline", Goal::AtMost, 3},
});
}  // namespace
