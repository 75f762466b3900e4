// Inspecting: vantor2-inspect's work (the report of a demo and its text, written to /dev/null) on
// the generated demo file of about 50 MB, against reading and compiling the same file through
// the model, in the same run and in thread CPU time. No plug-in is loaded by either: the
// inspector's module probe is replaced by one that answers for every plug-in as for one that loads,
// has ExecuteDLL and describes its lines as numbers, so that every line is held against a
// description (the generated lines' long texts do not fit, and are reported); the file names no
// music.
// Each side is timed to the end of its work; freeing what it built comes after, outside the time.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <ctime>
#include <malloc.h>

#include "bench/bench_support.h"
#include "bench/demo_generator.h"
#include "diagnostics/demo_report.h"
#include "platform/audio/music_probe.h"
#include "model/demo_reader.h"
#include "programs/inspect/report_output.h"
#include "bench/summary.h"

namespace {
double threadNanoseconds() {
    timespec t;
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) * 1e9 + static_cast<double>(t.tv_nsec);
}

const GeneratedDemo& demoFile() {
    static const GeneratedDemo demo = [] {
        const std::vector<std::string> plugins = InstallNoopPlugins(8);
        WriteWholeFile("data/.keep", "");
        return GenerateDemoFile("data/inspect_50mb.file", int64_t{50} << 20, plugins);
    }();
    return demo;
}

double timeModel(const std::string& path) {
    double t;
    {
        const double t0 = threadNanoseconds();
        DemoModel model;
        ReadDemoAsPlayer(path, model);
        CompileDemo(model, path);
        benchmark::DoNotOptimize(model.Scenes.data());
        t = threadNanoseconds() - t0;
    }
    malloc_trim(0);
    return t;
}

double timeInspect(const std::string& path, std::FILE* devNull, size_t& problems) {
    InspectOptions options;
    options.probeMusic = [](const std::string& file) { return ProbeMusicFile(file.c_str()); };
    options.probeModule = [](std::string_view name) {
        ModuleProbe probe;
        probe.path = std::string(name);
        probe.found = true;
        probe.outcome = ModuleProbe::Outcome::Loaded;
        probe.exports = {"ExecuteDLL"};
        probe.described = true;
        probe.description = "args: first:number, rest:number*\n";
        return probe;
    };
    double t;
    {
        const double t0 = threadNanoseconds();
        const DemoReport report = InspectDemo(path, options);
        problems = report.problems.size();
        {
            OutputBuffer out(devNull);
            WriteReportText(report, out);
        }
        t = threadNanoseconds() - t0;
    }
    malloc_trim(0);
    return t;
}

void BM_Inspect(benchmark::State& state) {
    const std::string& path = demoFile().path;
    std::FILE* devNull = std::fopen("/dev/null", "wb");
    double model = 0, inspect = 0;
    bool modelFirst = true;
    size_t problems = 0;
    for (auto _ : state) {
        if (modelFirst) model += timeModel(path);
        const double once = timeInspect(path, devNull, problems);
        inspect += once;
        if (!modelFirst) model += timeModel(path);
        modelFirst = !modelFirst;
        state.SetIterationTime(once * 1e-9);
    }
    std::fclose(devNull);
    const double n = static_cast<double>(state.iterations());
    state.counters["file_mb"] = static_cast<double>(demoFile().bytes) / (1 << 20);
    state.counters["model_ms"] = model / n * 1e-6;
    state.counters["inspect_ms"] = inspect / n * 1e-6;
    state.counters["ratio"] = inspect / model;
    state.counters["problems"] = static_cast<double>(problems);  // the lines that did not fit, among others
}
BENCHMARK(BM_Inspect)->UseManualTime()->Iterations(2)->Unit(benchmark::kMillisecond);

const char* const kName = "BM_Inspect/iterations:2/manual_time";
const bool figures = AddFigures({
    {kName, "file_mb", "inspect: generated demo file, MB"},
    {kName, "model_ms", "inspect: baseline (read and compile through the model), ms"},
    {kName, "inspect_ms", "inspect: report (lines held against descriptions) and its text to /dev/null, ms"},
    {kName, "ratio", "inspect: inspector / baseline", Goal::AtMost, 1.5},
});
}  // namespace
