// Building a demo source whose 10,000 times are musical, against a module of 64 patterns of 64
// rows (4,000 block bounds in orders and rows, 6,000 track keys in bars and fractions of beats
// counted in the module's rows), beside building the same source with every time in seconds;
// alternated in one run, in thread CPU time. The musical build is measured twice: the first in
// a process, which reads the module's rows through libopenmpt (a module of new bytes each time),
// and a build again of a module whose rows that process has read (as the preview builds a
// source again on every edit).
#include <benchmark/benchmark.h>

#include <cstdio>
#include <ctime>
#include <filesystem>
#include <string>
#include <vector>

#include "bench/bench_support.h"
#include "bench/summary.h"
#include "demo_source/controller_tracks.h"
#include "demo_source/demo_source.h"
#include "demo_source/source_text.h"
#include "lib/module_writer/module_writer.h"

namespace {
constexpr int kPatterns = 64, kRows = 64, kScenes = 2000, kBars = 250, kKeysPerBar = 24;

double threadNanoseconds() {
    timespec t;
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) * 1e9 + static_cast<double>(t.tv_nsec);
}

// 64 patterns of 64 rows in sequence, a note on every fourth row; the tempo rises by one in each
// pattern, so every pattern's rows stand at times of their own.
std::string module(int serial = 0) {
    ModuleSong song;
    song.title = "bench " + std::to_string(serial);  // new bytes, the same rows
    song.channels = 4;
    song.samples = {{.name = "tick", .data = std::vector<int8_t>(256, 0)}};
    for (int p = 0; p < kPatterns; ++p) {
        ModulePattern pattern{.rows = kRows, .cells = std::vector<ModuleCell>(kRows * 4)};
        for (int row = 0; row < kRows; row += 4) pattern.cells[static_cast<size_t>(row * 4)] = {.note = 49, .sample = 1};
        pattern.cells[1] = {.effect = 0xF, .param = 100 + p};
        song.patterns.push_back(pattern);
        song.order.push_back(p);
    }
    return WriteModule(song, ModuleFormat::Xm);
}

std::string musicalSource() {
    std::string text = "music = \"data/song.xm\"\n";
    char line[160];
    for (int s = 0; s < kScenes; ++s) {
        const int from = (s * 37) % (kPatterns * kRows), to = (from + 16) % (kPatterns * kRows);
        std::snprintf(line, sizeof line, "[[scenes]]\nblocks = [{from = \"order %d row %d\", to = \"order %d row %d\"}]\n",
                      from / kRows, from % kRows, to / kRows, to % kRows);
        text += line;
    }
    text += "[[track]]\nname = \"beat\"\nkeys = [\n";
    for (int bar = 1; bar <= kBars; ++bar)
        for (int k = 0; k < kKeysPerBar; ++k) {
            std::snprintf(line, sizeof line, "  [\"bar %d beat %.6g\", %d.5],\n", bar, 1 + k / 6.0, k % 3);
            text += line;
        }
    return text + "]\n";
}

// The same demo with every time as the musical build placed it, in seconds.
std::string secondsSource(const std::string& musicalPath) {
    DemoModel model;
    std::vector<ControllerTrack> tracks;
    ReadDemoSource(musicalPath, model, nullptr, &tracks);
    std::string text = "music = \"data/song.xm\"\n";
    for (const auto& scene : model.Scenes)
        text += "[[scenes]]\nblocks = [{from = \"" + FormatSourceTime(scene->Blocks[0].BlockStart) + "\", to = \"" +
                FormatSourceTime(scene->Blocks[0].BlockEnd) + "\"}]\n";
    return text + WriteTrackTables(tracks);
}

double timeBuild(const std::string& path) {
    const double t0 = threadNanoseconds();
    std::vector<ControllerTrack> tracks;
    const std::string bytes = BuildDemoSource(path, nullptr, nullptr, &tracks);
    benchmark::DoNotOptimize(bytes.size() + tracks.size());
    return threadNanoseconds() - t0;
}

void BM_MusicalTimesBuild(benchmark::State& state) {
    std::filesystem::create_directories("data");
    WriteWholeFile("data/song.xm", module());
    WriteWholeFile("musical.toml", musicalSource());
    WriteWholeFile("seconds.toml", secondsSource("musical.toml"));
    if (BuildDemoSource("musical.toml") != BuildDemoSource("seconds.toml")) {
        state.SkipWithError("the two sources do not build into the same demo file");
        return;
    }
    double seconds = 0, first = 0, again = 0;
    bool secondsFirst = true;
    int serial = 0;
    for (auto _ : state) {
        WriteWholeFile("data/song.xm", module(++serial));
        if (secondsFirst) seconds += timeBuild("seconds.toml");
        const double once = timeBuild("musical.toml");
        first += once;
        again += timeBuild("musical.toml");
        if (!secondsFirst) seconds += timeBuild("seconds.toml");
        secondsFirst = !secondsFirst;
        state.SetIterationTime(once * 1e-9);
    }
    const double n = static_cast<double>(state.iterations());
    state.counters["seconds_ms"] = seconds / n * 1e-6;
    state.counters["first_ms"] = first / n * 1e-6;
    state.counters["again_ms"] = again / n * 1e-6;
    state.counters["first_ratio"] = first / seconds;
    state.counters["again_ratio"] = again / seconds;
}
BENCHMARK(BM_MusicalTimesBuild)->UseManualTime()->Iterations(10)->Unit(benchmark::kMillisecond);

const char* const kBuild = "BM_MusicalTimesBuild/iterations:10/manual_time";
const bool figures = AddFigures({
    {kBuild, "seconds_ms", "musical times: baseline (build 10,000 times in seconds), ms"},
    {kBuild, "first_ms", "musical times: build 10,000 against a 64-pattern module, its rows read, ms"},
    {kBuild, "again_ms", "musical times: build them again, the module's rows known, ms"},
    {kBuild, "first_ratio", "musical times: first build / baseline", Goal::AtMost, 2},
    {kBuild, "again_ratio", "musical times: build again / baseline", Goal::AtMost, 2},
});
}  // namespace
