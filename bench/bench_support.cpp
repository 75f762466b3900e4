/*
 * Prepares what benchmarks need around them: a scratch directory that becomes the process's
 * working directory, plug-in copies, files and a check for a display. The plug-in folder is a
 * relative path, as are the paths benchmarks usually write to, so a BenchWorkDir should be alive
 * before those helpers run.
 */
#include "bench/bench_support.h"

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <random>
#include <stdexcept>
#include <unistd.h>

namespace fs = std::filesystem;

BenchWorkDir::BenchWorkDir() {
#ifdef _WIN32
    std::random_device random;
    for (int attempt = 0; attempt < 100 && path_.empty(); ++attempt) {
        const fs::path path = fs::temp_directory_path() / ("vantor2-bench-" + std::to_string(random()));
        std::error_code error;
        // False without an error when the name is already taken, so path_ is set only for a
        // directory created here; otherwise another number is tried.
        if (fs::create_directory(path, error)) path_ = path.string();
    }
    if (path_.empty()) throw std::runtime_error("cannot create a directory under " + fs::temp_directory_path().string());
#else
    const char* tmp = std::getenv("TMPDIR");
    std::string pattern = std::string(tmp && *tmp ? tmp : "/tmp") + "/vantor2-bench-XXXXXX";
    // mkdtemp replaces the X's in place, so pattern holds the real path afterwards.
    if (!mkdtemp(pattern.data())) throw std::runtime_error("cannot create a directory under " + pattern);
    path_ = pattern;
#endif
    previous_ = fs::current_path().string();
    fs::current_path(path_);
}

// Steps out before deleting, since a working directory cannot be removed on every platform. The
// error codes keep a failed cleanup from throwing out of the destructor.
BenchWorkDir::~BenchWorkDir() {
    std::error_code ignored;
    fs::current_path(previous_, ignored);
    fs::remove_all(path_, ignored);
}

std::vector<std::string> InstallNoopPlugins(int count) {
    fs::create_directories("plugins");
    std::vector<std::string> names;
    for (int i = 0; i < count; ++i) {
#ifdef _WIN32
        const std::string file = "plugins/fx_" + std::to_string(i) + ".dll";
        if (!fs::exists(file)) fs::copy_file(BENCH_PLUGIN_DIR "/noop.dll", file);
        names.push_back("plugins\\fx_" + std::to_string(i) + ".so");  // loads as ./plugins/fx_<i>.dll
#else
        const std::string file = "plugins/fx_" + std::to_string(i) + ".so";
        // Copies already there are kept, so a later call with a larger count adds only the missing
        // ones.
        if (!fs::exists(file)) fs::copy_file(BENCH_PLUGIN_DIR "/noop.so", file);
        names.push_back("plugins\\fx_" + std::to_string(i) + ".dll");  // loads as ./plugins/fx_<i>.so
#endif
    }
    return names;
}

void WriteWholeFile(const std::string& path, std::string_view content) {
    const fs::path p(path);
    // A bare file name has an empty parent, which is nothing to create.
    if (p.has_parent_path()) fs::create_directories(p.parent_path());
    std::ofstream out(path, std::ios::binary);
    out.write(content.data(), static_cast<std::streamsize>(content.size()));
    // A failed open leaves the stream failed, so this also reports a file that could not be
    // opened.
    if (!out) throw std::runtime_error("cannot write " + path);
}

bool HasDisplayOrSkip(benchmark::State& state) {
    const char* display = std::getenv("DISPLAY");
    if (display && *display) return true;
    state.SkipWithError("no X display: run it through scripts/bench.sh or scripts/lib/with-display.sh");
    return false;
}
