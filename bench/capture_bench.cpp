// Capture: the example demo captured whole by the real vantor2-capture, to PNG frames and WAV and
// to .mp4, against the same frames rendered on the same stepped clock with no output
// (--render-only). Each capture is preceded by a run of its own baseline, so both see the machine
// in the same state. Every run is a process of its own, timed in wall time from start to exit,
// with its peak resident memory from the kernel. Needs no display.
#include <benchmark/benchmark.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <fcntl.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <string>
#include <vector>

#include "bench/bench_support.h"
#include "bench/summary.h"

extern char** environ;

namespace {
using Clock = std::chrono::steady_clock;

struct Measured {
    bool ok = false;
    double seconds = 0;
    double peakMiB = 0;
};

// Runs the capture in the example demo's folder with its output thrown away.
Measured runCapture(const std::vector<std::string>& arguments) {
    std::vector<std::string> command = {CAPTURE_PATH};
    command.insert(command.end(), arguments.begin(), arguments.end());
    std::vector<char*> argv;
    for (std::string& a : command) argv.push_back(a.data());
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addchdir_np(&actions, EXAMPLE_DEMO_DIR);
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
    Measured m;
    const auto start = Clock::now();
    pid_t pid = -1;
    if (posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), environ) == 0) {
        int status = 0;
        rusage usage{};
        if (wait4(pid, &status, 0, &usage) == pid) {
            m.seconds = std::chrono::duration<double>(Clock::now() - start).count();
            m.ok = WIFEXITED(status) && WEXITSTATUS(status) == 0;
            m.peakMiB = static_cast<double>(usage.ru_maxrss) / 1024;
        }
    }
    posix_spawn_file_actions_destroy(&actions);
    return m;
}

void BM_Capture(benchmark::State& state) {
    const std::string frames = std::filesystem::current_path() / "frames/";
    const std::string video = std::filesystem::current_path() / "example.mp4";
    for (auto _ : state) {
        const Measured bare1 = runCapture({"--render-only"});
        const Measured png = runCapture({frames});
        const Measured bare2 = runCapture({"--render-only"});
        const Measured mp4 = runCapture({video});
        if (!bare1.ok || !png.ok || !bare2.ok || !mp4.ok) {
            state.SkipWithError("vantor2-capture failed on the example demo");
            return;
        }
        std::filesystem::remove_all(frames);
        std::filesystem::remove(video);
        state.SetIterationTime(png.seconds + mp4.seconds);
        // The example demo ends at 46 s.
        state.counters["png_ratio"] = png.seconds / bare1.seconds;
        state.counters["mp4_ratio"] = mp4.seconds / bare2.seconds;
        state.counters["render_s"] = (bare1.seconds + bare2.seconds) / 2;
        state.counters["png_s"] = png.seconds;
        state.counters["mp4_s"] = mp4.seconds;
        state.counters["png_per_demo_s"] = png.seconds / 46;
        state.counters["mp4_per_demo_s"] = mp4.seconds / 46;
        state.counters["render_MiB"] = std::max(bare1.peakMiB, bare2.peakMiB);
        state.counters["png_MiB"] = png.peakMiB;
        state.counters["mp4_MiB"] = mp4.peakMiB;
    }
}
// One run: the whole demo three times over takes about a minute on two cores.
BENCHMARK(BM_Capture)->UseManualTime()->Iterations(1)->Repetitions(1)->Unit(benchmark::kSecond);

const std::string kName = "BM_Capture/iterations:1/manual_time";
const bool figures = AddFigures({
    {kName, "png_ratio", "capture: PNG frames + WAV / render only", Goal::AtMost, 1.3},
    {kName, "mp4_ratio", "capture: .mp4 / render only", Goal::AtMost, 1.3},
    {kName, "png_per_demo_s", "capture: PNG + WAV wall time per demo second, s"},
    {kName, "mp4_per_demo_s", "capture: .mp4 wall time per demo second, s"},
    {kName, "render_s", "capture: render only, the 46 s example, s"},
    {kName, "render_MiB", "capture: peak memory, render only, MiB"},
    {kName, "png_MiB", "capture: peak memory, PNG + WAV, MiB"},
    {kName, "mp4_MiB", "capture: peak memory, .mp4, MiB"},
});
}  // namespace
