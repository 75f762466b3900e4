// Seconds of audio rendered per second of CPU time, for each format: through the sound
// library's pull interface, and through the bare decoder as the baseline, in the same run.
//
//   library_x     audio seconds per CPU second pulled through PullOutput::render (1024-frame blocks)
//   bare_x        the same, decoding with the format's own library and nothing of ours
//   overhead_pct  how much more CPU the library takes than the bare decoder
//
// Both include reading the file into memory and opening the decoder, once per pass.
//
// BM_MixRing: what keeping the newest frames of the mix (for plug-ins that show the music) adds
// to mixing, as the device's thread mixes: 1024-frame blocks of the generated tune.
//
//   ring_pct      CPU of recording the blocks into the ring, as a share of mixing them without it
#include <benchmark/benchmark.h>

#include <time.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <stdexcept>
#include <vector>

#include "bench/bare_decoders.h"
#include "lib/module_writer/module_writer.h"
#include "platform/audio/mix_history.h"
#include "platform/audio/pull_output.h"
#include "platform/audio/sdl_sound_library.h"
#include "bench/summary.h"

namespace {

constexpr int kRate = 44100;
constexpr int kBlock = 1024;

double threadCpuSeconds() {
    timespec t;
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) + t.tv_nsec * 1e-9;
}

std::string readBytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

// 30 s of the generated tune as an XM, written once into the scratch directory.
const std::string& modulePath() {
    static const std::string path = [] {
        std::string p = (std::filesystem::current_path() / "bench_tune.xm").string();
        std::ofstream(p, std::ios::binary) << WriteModule(ComposeTune({.seconds = 30}), ModuleFormat::Xm);
        return p;
    }();
    return path;
}

// Plays the file through the library, one pass, and returns the seconds rendered.
double renderThroughLibrary(SdlSoundLibrary& lib, BareFormat format, const std::string& path, double moduleSeconds) {
    lib.init(kRate, 32, 0);
    std::vector<float> block(2 * kBlock);
    long frames = 0;
    if (format == BareFormat::Module) {
        SoundSong song = lib.songLoad(path.c_str());
        if (!lib.songPlay(song)) throw std::runtime_error("the module does not play");
        for (long wanted = static_cast<long>(moduleSeconds * kRate); frames < wanted; frames += kBlock)
            PullOutput(lib).render(block.data(), kBlock);
    } else {
        SoundStream stream = lib.streamOpen(path.c_str(), kSoundLoopOff | kSound2D, 0, 0);
        if (lib.streamPlay(kSoundChannelFree, stream) < 0) throw std::runtime_error("the stream does not play");
        for (; lib.channelOf(stream) >= 0; frames += kBlock) PullOutput(lib).render(block.data(), kBlock);
    }
    lib.close();
    return static_cast<double>(frames) / kRate;
}

void BM_Playback(benchmark::State& state, BareFormat format, std::string path) {
    if (path.empty()) path = modulePath();
    SdlSoundLibrary lib(SdlSoundLibrary::Output::Pull);
    double bareCpu = 0, libraryCpu = 0, bareAudio = 0, libraryAudio = 0;
    for (auto _ : state) {
        double t0 = threadCpuSeconds();
        double seconds = DecodeBare(format, readBytes(path), kRate);
        double t1 = threadCpuSeconds();
        double rendered = renderThroughLibrary(lib, format, path, seconds);
        double t2 = threadCpuSeconds();
        bareCpu += t1 - t0;
        libraryCpu += t2 - t1;
        bareAudio += seconds;
        libraryAudio += rendered;
    }
    state.counters["bare_x"] = bareAudio / bareCpu;
    state.counters["library_x"] = libraryAudio / libraryCpu;
    state.counters["overhead_pct"] = 100.0 * ((libraryCpu / libraryAudio) / (bareCpu / bareAudio) - 1.0);
    state.counters["audio_s"] = libraryAudio / static_cast<double>(state.iterations());
}

// The render through the library includes the ring; the same blocks recorded again into a ring
// of the bench's own measure the ring alone, which the render's time is then taken without.
void BM_MixRing(benchmark::State& state) {
    SdlSoundLibrary lib(SdlSoundLibrary::Output::Pull);
    lib.init(kRate, 32, 0);
    if (!lib.songPlay(lib.songLoad(modulePath().c_str()))) throw std::runtime_error("the module does not play");
    constexpr int kBlocks = 430;  // 10 s
    std::vector<float> mix(2 * static_cast<size_t>(kBlock) * kBlocks);
    MixHistory ring;
    double renderCpu = 0, ringCpu = 0;
    for (auto _ : state) {
        const double t0 = threadCpuSeconds();
        for (int b = 0; b < kBlocks; ++b) PullOutput(lib).render(mix.data() + 2 * static_cast<size_t>(kBlock) * b, kBlock);
        const double t1 = threadCpuSeconds();
        for (int b = 0; b < kBlocks; ++b) ring.record(mix.data() + 2 * static_cast<size_t>(kBlock) * b, kBlock);
        const double t2 = threadCpuSeconds();
        benchmark::DoNotOptimize(ring);
        renderCpu += t1 - t0;
        ringCpu += t2 - t1;
    }
    state.counters["ring_pct"] = 100.0 * ringCpu / (renderCpu - ringCpu);
    state.counters["ring_ns_per_block"] = 1e9 * ringCpu / (static_cast<double>(state.iterations()) * kBlocks);
}

const std::string kMedia = BENCH_MEDIA_DIR;

}  // namespace

BENCHMARK(BM_MixRing)->Unit(benchmark::kMillisecond)->MinTime(2);

BENCHMARK_CAPTURE(BM_Playback, module_xm, BareFormat::Module, "")->Unit(benchmark::kMillisecond)->MinTime(3);
BENCHMARK_CAPTURE(BM_Playback, ogg_44100, BareFormat::Ogg, kMedia + "/music_44100.ogg")->Unit(benchmark::kMillisecond)->MinTime(3);
// Resampled to the mix rate: the converter's cost shows against the same bare decoder.
BENCHMARK_CAPTURE(BM_Playback, ogg_48000, BareFormat::Ogg, kMedia + "/music_48000.ogg")->Unit(benchmark::kMillisecond)->MinTime(3);
BENCHMARK_CAPTURE(BM_Playback, mp3_44100, BareFormat::Mp3, kMedia + "/music_44100.mp3")->Unit(benchmark::kMillisecond)->MinTime(3);

namespace {
const bool figures = AddFigures({
    {"BM_Playback/module_xm/min_time:3.000", "library_x", "music: module (XM), audio s per CPU s", Goal::AtLeast, 50},
    {"BM_Playback/ogg_44100/min_time:3.000", "library_x", "music: OGG 44.1 kHz, audio s per CPU s", Goal::AtLeast, 50},
    {"BM_Playback/ogg_48000/min_time:3.000", "library_x", "music: OGG 48 kHz (resampled), audio s per CPU s", Goal::AtLeast, 50},
    {"BM_Playback/mp3_44100/min_time:3.000", "library_x", "music: MP3 44.1 kHz, audio s per CPU s", Goal::AtLeast, 50},
    {"BM_Playback/module_xm/min_time:3.000", "overhead_pct", "music: module, % CPU on top of the bare decoder", Goal::AtMost, 10},
    {"BM_Playback/ogg_44100/min_time:3.000", "overhead_pct", "music: OGG 44.1 kHz, % CPU on top of the bare decoder", Goal::AtMost, 10},
    // The library resamples this one to the mix rate, which the bare decoder does not do.
    {"BM_Playback/ogg_48000/min_time:3.000", "overhead_pct", "music: OGG 48 kHz, % CPU on top (incl. resampling)"},
    {"BM_Playback/mp3_44100/min_time:3.000", "overhead_pct", "music: MP3, % CPU on top of the bare decoder", Goal::AtMost, 10},
    {"BM_MixRing/min_time:2.000", "ring_pct", "music: the ring of mixed frames, % CPU on top of mixing", Goal::AtMost, 2},
});
}  // namespace
