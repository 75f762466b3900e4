// The shader plug-in's sound texture, from samples to texels, without OpenGL: where a tone lands
// in the spectrum, the decibel scale, the averaging of left and right, and the waveform's bytes.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "examples/plugins/shader/music_spectrum.h"

namespace {

constexpr double kPi = 3.14159265358979323846;

// kMusicWindow stereo frames of a sine `cycles` times over the window, the right channel
// `right` times the left.
std::vector<float> sine(double cycles, double amplitude, double right = 1) {
    std::vector<float> stereo(2 * kMusicWindow);
    for (int n = 0; n < kMusicWindow; ++n) {
        const double v = amplitude * std::sin(2 * kPi * cycles * n / kMusicWindow);
        stereo[2 * n] = static_cast<float>(v);
        stereo[2 * n + 1] = static_cast<float>(v * right);
    }
    return stereo;
}

int argmax(const std::array<uint8_t, kMusicTextureWidth>& row) {
    return static_cast<int>(std::max_element(row.begin(), row.end()) - row.begin());
}

TEST(MusicSpectrum, ATonesBinLightsAndTheOthersStayDark) {
    for (const int bin : {3, 64, 200, 511}) {
        SCOPED_TRACE(bin);
        const MusicTexels t = BuildMusicTexels(sine(bin, 0.5).data());
        EXPECT_EQ(t.spectrum[bin], 255);
        for (int k = 0; k < kMusicTextureWidth; ++k) {
            if (std::abs(k - bin) <= 3) continue;  // a Blackman window's main lobe
            EXPECT_EQ(t.spectrum[k], 0) << "bin " << k;
        }
    }
    // Between two bins, the nearer one is the brighter.
    const MusicTexels between = BuildMusicTexels(sine(100.3, 0.001).data());
    EXPECT_EQ(argmax(between.spectrum), 100);
    EXPECT_GT(between.spectrum[100], between.spectrum[101]);
}

// A bin-centred tone of amplitude A under the window has |X[k]| / N = 0.42 * A / 2: the bytes
// run linearly from -100 dB (0) to -30 dB (255).
TEST(MusicSpectrum, MagnitudesMapFromMinus100To30Decibels) {
    const struct {
        double decibels;
        int byte;
    } rows[] = {{-65, 127}, {-100 + 70.0 * 10 / 255, 10}, {-30, 255}, {-20, 255}, {-110, 0}};
    for (const auto& row : rows) {
        SCOPED_TRACE(row.decibels);
        const double amplitude = std::pow(10.0, row.decibels / 20) / 0.21;
        const MusicTexels t = BuildMusicTexels(sine(64, amplitude).data());
        EXPECT_NEAR(t.spectrum[64], row.byte, 1);
    }
}

TEST(MusicSpectrum, LeftAndRightAreAveraged) {
    const MusicTexels cancelled = BuildMusicTexels(sine(64, 0.5, -1).data());
    EXPECT_TRUE(std::all_of(cancelled.spectrum.begin(), cancelled.spectrum.end(), [](uint8_t v) { return v == 0; }));
    EXPECT_TRUE(std::all_of(cancelled.waveform.begin(), cancelled.waveform.end(), [](uint8_t v) { return v == 128; }));
    const MusicTexels leftOnly = BuildMusicTexels(sine(64, 0.5, 0).data());
    const MusicTexels both = BuildMusicTexels(sine(64, 0.25).data());
    EXPECT_EQ(leftOnly.spectrum, both.spectrum);
    EXPECT_EQ(leftOnly.waveform, both.waveform);
}

// The newest 512 samples, as floor(128 * (1 + x)), clamped.
TEST(MusicSpectrum, TheWaveformIsTheNewestSamplesAsBytes) {
    const struct {
        float sample;
        int byte;
    } rows[] = {{0, 128}, {0.5f, 192}, {-0.5f, 64}, {-1, 0}, {1, 255}, {-2, 0}, {0.999f, 255}, {-0.001f, 127}};
    std::vector<float> stereo(2 * kMusicWindow, 0.7f);  // older samples, which the waveform leaves out
    for (size_t i = 0; i < std::size(rows); ++i) {
        float* frame = &stereo[2 * (kMusicWindow - kMusicTextureWidth + i)];
        frame[0] = frame[1] = rows[i].sample;
    }
    for (int i = static_cast<int>(std::size(rows)); i < kMusicTextureWidth; ++i)
        stereo[2 * (kMusicWindow - kMusicTextureWidth + i)] = stereo[2 * (kMusicWindow - kMusicTextureWidth + i) + 1] = 0;
    const MusicTexels t = BuildMusicTexels(stereo.data());
    for (size_t i = 0; i < std::size(rows); ++i) EXPECT_EQ(t.waveform[i], rows[i].byte) << rows[i].sample;
    EXPECT_EQ(t.waveform[kMusicTextureWidth - 1], 128);
}

}  // namespace
