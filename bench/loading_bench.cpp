// Loading: the demo file reader (TDemo::Load) on a generated file of about
// 50 MB, against a baseline that reads the same file line by line into a string and parses
// nothing, in the same run and timed in thread CPU time (user and system); the heap the
// reader holds at its peak against what the loaded demo holds once it is read, counted by the
// binary's own operator new; and the same at half and at double the size, to show how the time
// grows.
//
// The reader is timed twice per size. Cold: the heap has been given back to the system first,
// as at the player's start, so the time includes the first touch of every page the demo needs
// (the kernel's page faults, which a virtual machine makes dear). Warm: the heap still holds the
// memory of the load before, so the time is the reader's own work.
#include <benchmark/benchmark.h>

#include <cstring>
#include <ctime>
#include <cstdint>
#include <fcntl.h>
#include <malloc.h>
#include <map>
#include <memory>
#include <unistd.h>

#include "bench/bench_support.h"
#include "bench/counting_allocator.h"
#include "bench/demo_generator.h"
#include "playback/demo.h"
#include "bench/summary.h"

namespace {
constexpr int64_t kMB = int64_t{1} << 20;

double threadNanoseconds() {
    timespec t;
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) * 1e9 + static_cast<double>(t.tv_nsec);
}

const GeneratedDemo& demoFile(int64_t megabytes) {
    static std::map<int64_t, GeneratedDemo> files;
    auto found = files.find(megabytes);
    if (found == files.end()) {
        const std::vector<std::string> plugins = InstallNoopPlugins(8);
        WriteWholeFile("data/.keep", "");
        const std::string path = "data/generated_" + std::to_string(megabytes) + "mb.file";
        found = files.emplace(megabytes, GenerateDemoFile(path, megabytes * kMB, plugins)).first;
    }
    return found->second;
}

// The least any reader does: every line of the file, one after another, in a string.
int64_t readLines(const std::string& path) {
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) throw std::runtime_error("cannot open " + path);
    std::vector<char> buffer(64 * 1024);
    std::string line;
    int64_t lines = 0;
    ssize_t got;
    while ((got = ::read(fd, buffer.data(), buffer.size())) > 0) {
        const char* p = buffer.data();
        const char* end = p + got;
        while (p < end) {
            const char* newline = static_cast<const char*>(std::memchr(p, '\n', static_cast<size_t>(end - p)));
            if (!newline) {
                line.append(p, end);
                break;
            }
            line.append(p, newline);
            benchmark::DoNotOptimize(line.data());
            line.clear();
            ++lines;
            p = newline + 1;
        }
    }
    ::close(fd);
    return lines;
}

struct Loaded {
    double ns = 0;  // not measured by countLoad
    int64_t peakBytes = 0;  // above what was held before reading
    int64_t heldBytes = 0;  // by the demo once read
};

// Gives every free page of the heap back to the system, as it is at the player's start.
void giveHeapBack() { malloc_trim(0); }

// Touches the given amount of heap and frees it again, so that it stays mapped at the heap's top
// for the next load to carve from: the heap as at the start, less the page faults. Needs
// malloc's automatic trimming held off, and blocks small enough to come from the heap itself.
void mapHeap(int64_t bytes) {
    constexpr size_t kBlock = 16 << 20;
    std::vector<void*> blocks;
    blocks.reserve(static_cast<size_t>(bytes / static_cast<int64_t>(kBlock)) + 1);
    for (int64_t done = 0; done < bytes; done += static_cast<int64_t>(kBlock)) {
        void* block = std::malloc(kBlock);
        std::memset(block, 1, kBlock);
        blocks.push_back(block);
    }
    for (auto it = blocks.rbegin(); it != blocks.rend(); ++it) std::free(*it);
}

// The reader's time; nothing is counted meanwhile. The demo is freed afterwards, outside the
// time, and the heap given back.
double timeLoad(const std::string& path) {
    HeapCountingPause pause;
    NullSoundLibrary sound;
    auto demo = std::make_unique<TDemo>(sound);
    const double t0 = threadNanoseconds();
    demo->Load(path);
    const double t1 = threadNanoseconds();
    demo.reset();
    giveHeapBack();
    return t1 - t0;
}

// The heap at the reader's peak and once it is done, in a load of its own.
Loaded countLoad(const std::string& path) {
    NullSoundLibrary sound;
    auto demo = std::make_unique<TDemo>(sound);
    const HeapCounts before = CurrentHeapCounts();
    ResetHeapPeak();
    demo->Load(path);
    const HeapCounts after = CurrentHeapCounts();
    demo.reset();
    giveHeapBack();
    return {0, after.peakBytes - before.liveBytes, after.liveBytes - before.liveBytes};
}

double timeLines(const std::string& path) {
    const double t0 = threadNanoseconds();
    benchmark::DoNotOptimize(readLines(path));
    return threadNanoseconds() - t0;
}

struct Sums {
    double cold = 0, warm = 0, lines = 0;
    Loaded memory;
};

void BM_Loading(benchmark::State& state) {
    const int64_t sizes[] = {25, 50, 100};
    // Freed memory stays in the process until given back explicitly, and blocks up to 32 MB
    // come from the heap (as the defaults are restored at the end).
    mallopt(M_TRIM_THRESHOLD, INT32_MAX);
    mallopt(M_MMAP_THRESHOLD, 32 << 20);
    std::map<int64_t, Sums> sums;
    for (int64_t mb : sizes) sums[mb].memory = countLoad(demoFile(mb).path);  // the files are written first
    bool linesFirst = false;
    double lastCold = 0;
    for (auto _ : state) {
        for (int64_t mb : sizes) {
            const std::string& path = demoFile(mb).path;
            Sums& s = sums[mb];
            if (linesFirst) s.lines += timeLines(path);
            const double cold = timeLoad(path);
            s.cold += cold;
            mapHeap(s.memory.peakBytes + 16 * kMB);
            s.warm += timeLoad(path);
            if (!linesFirst) s.lines += timeLines(path);
            if (mb == 50) lastCold = cold;
        }
        state.SetIterationTime(lastCold * 1e-9);
        linesFirst = !linesFirst;
    }
    mallopt(M_TRIM_THRESHOLD, 128 * 1024);
    mallopt(M_MMAP_THRESHOLD, 128 * 1024);
    const double n = static_cast<double>(state.iterations());
    auto perMB = [&](int64_t mb) { return sums[mb].cold / n / (static_cast<double>(demoFile(mb).bytes) / kMB); };
    for (int64_t mb : sizes) {
        const std::string at = "_" + std::to_string(mb);
        const Sums& s = sums[mb];
        state.counters["file_mb" + at] = static_cast<double>(demoFile(mb).bytes) / kMB;
        state.counters["cold_ms" + at] = s.cold / n * 1e-6;
        state.counters["warm_ms" + at] = s.warm / n * 1e-6;
        state.counters["lines_ms" + at] = s.lines / n * 1e-6;
        state.counters["cold_ratio" + at] = s.cold / s.lines;
        state.counters["warm_ratio" + at] = s.warm / s.lines;
        state.counters["cold_ms_per_mb" + at] = perMB(mb) * 1e-6;
        state.counters["peak_mb" + at] = static_cast<double>(s.memory.peakBytes) / kMB;
        state.counters["held_mb" + at] = static_cast<double>(s.memory.heldBytes) / kMB;
        state.counters["peak_ratio" + at] = static_cast<double>(s.memory.peakBytes) / static_cast<double>(s.memory.heldBytes);
    }
    state.counters["growth"] = perMB(100) / perMB(25);  // 1 when the time grows in step with the size
}
BENCHMARK(BM_Loading)->UseManualTime()->Iterations(1)->Unit(benchmark::kMillisecond);

const char* const kName = "BM_Loading/iterations:1/manual_time";
const bool figures = AddFigures({
    {kName, "file_mb_50", "loading: generated demo file, MB"},
    {kName, "lines_ms_50", "loading: baseline (lines read, nothing parsed), ms"},
    {kName, "cold_ms_50", "loading: reader, cold heap (as at start), ms"},
    {kName, "cold_ratio_50", "loading: reader / baseline, cold heap", Goal::AtMost, 3},
    {kName, "warm_ms_50", "loading: reader, warm heap (memory mapped), ms"},
    {kName, "warm_ratio_50", "loading: reader / baseline, warm heap", Goal::AtMost, 3},
    {kName, "held_mb_50", "loading: heap the loaded demo holds, MB"},
    {kName, "peak_mb_50", "loading: heap at its peak while reading, MB"},
    {kName, "peak_ratio_50", "loading: peak / held", Goal::AtMost, 1.5},
    {kName, "cold_ms_per_mb_25", "loading: half the size (cold), ms per MB"},
    {kName, "cold_ms_per_mb_50", "loading: the size (cold), ms per MB"},
    {kName, "cold_ms_per_mb_100", "loading: double the size (cold), ms per MB"},
    {kName, "growth", "loading: ms per MB at double / at half (1 = linear)"},
    {kName, "cold_ratio_100", "loading: reader / baseline at double size, cold", Goal::AtMost, 3},
    {kName, "warm_ratio_100", "loading: reader / baseline at double size, warm", Goal::AtMost, 3},
    {kName, "peak_ratio_100", "loading: peak / held at double the size", Goal::AtMost, 1.5},
});
}  // namespace
