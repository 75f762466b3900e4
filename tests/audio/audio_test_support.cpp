/*
 * Puts clips and generated tunes where a test wants them, pulls the library's mix into a float
 * vector and measures that vector. Buffers hold interleaved stereo, frame f at 2 * f and 2 * f +
 * 1. Measurements over a stretch read the left sample alone, while allZero and peak take in both
 * channels. Rendering moves the library on, so successive renderMs calls return consecutive pieces
 * of the mix.
 */
#include "tests/audio/audio_test_support.h"

#include <algorithm>
#include <cmath>
#include <filesystem>

#include "tests/support/fixtures/temp_dir.h"
#include "platform/audio/pull_output.h"

namespace fs = std::filesystem;

void copyClip(const std::string& clip, const std::string& asPath) {
    fs::path to(asPath);
    if (to.has_parent_path()) fs::create_directories(to.parent_path());
    fs::copy_file(fs::path(AUDIO_CLIP_DIR) / clip, to, fs::copy_options::overwrite_existing);
}

std::string readClip(const std::string& clip) { return readFile((fs::path(AUDIO_CLIP_DIR) / clip).string()); }

double writeTune(const std::string& path, ModuleFormat format, double seconds) {
    ModuleSong song = ComposeTune({.seconds = seconds});
    writeFile(path, WriteModule(song, format));
    return SongSeconds(song);
}

std::vector<float> renderMs(SdlSoundLibrary& lib, double ms) {
    // Before init the mix rate is 0, so the result is empty. At 44100 Hz, 100 ms are 4410 frames,
    // or 8820 floats.
    const long frames = std::lround(ms * PullOutput(lib).mixRate() / 1000.0);
    std::vector<float> out(2 * static_cast<size_t>(frames));
    const int blocks[] = {512, 1024, 333, 2048, 1};
    for (long done = 0, i = 0; done < frames; ++i) {
        // The last block shrinks to what is left: 4410 frames come as 512, 1024, 333, 2048, 1 and
        // then 492.
        int n = static_cast<int>(std::min<long>(blocks[i % 5], frames - done));
        PullOutput(lib).render(out.data() + 2 * done, n);
        done += n;
    }
    return out;
}

SoundSpan findSound(const std::vector<float>& stereo, float threshold) {
    SoundSpan span;
    for (size_t f = 0; f < stereo.size() / 2; ++f) {
        if (std::fabs(stereo[2 * f]) <= threshold) continue;
        if (span.first < 0) span.first = static_cast<long>(f);
        span.last = static_cast<long>(f);
    }
    return span;
}

double frameMs(long frame, int rate) { return frame * 1000.0 / rate; }

bool allZero(const std::vector<float>& stereo) {
    return std::all_of(stereo.begin(), stereo.end(), [](float v) { return v == 0.0f; });
}

double peak(const std::vector<float>& stereo) {
    double p = 0;
    for (float v : stereo) p = std::max(p, static_cast<double>(std::fabs(v)));
    return p;
}

double rms(const std::vector<float>& stereo, long first, long count) {
    double sum = 0;
    // at() throws when the stretch runs past the buffer; count must be above 0, since it divides
    // the sum.
    for (long f = first; f < first + count; ++f) sum += stereo.at(2 * f) * stereo.at(2 * f);
    return std::sqrt(sum / count);
}

double rmsDifference(const std::vector<float>& a, long firstA, const std::vector<float>& b, long firstB, long count) {
    double sum = 0;
    for (long f = 0; f < count; ++f) {
        double d = a.at(2 * (firstA + f)) - b.at(2 * (firstB + f));
        sum += d * d;
    }
    return std::sqrt(sum / count);
}

double frequencyHz(const std::vector<float>& stereo, long first, long count, int rate) {
    long crossings = 0, firstCrossing = -1, lastCrossing = -1;
    for (long f = first + 1; f < first + count; ++f) {
        if (stereo.at(2 * (f - 1)) < 0 && stereo.at(2 * f) >= 0) {
            if (firstCrossing < 0) firstCrossing = f;
            lastCrossing = f;
            ++crossings;
        }
    }
    if (crossings < 2) return 0;
    // n crossings enclose n - 1 periods: 441 of them spread over 44100 frames at 44100 Hz give 440
    // Hz.
    return (crossings - 1) * static_cast<double>(rate) / (lastCrossing - firstCrossing);
}
