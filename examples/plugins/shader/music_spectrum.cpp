/*
 * Turns a window of interleaved stereo samples into two rows of bytes, a waveform and a spectrum.
 * BuildMusicTexels mixes the samples to mono, weights them with the window table and stores them
 * in bit-reversed order, which fft() needs to leave its result in natural order. The tables are
 * built on first use and shared by later calls.
 */
#include "music_spectrum.h"

#include <algorithm>
#include <cmath>
#include <complex>
#include <vector>

namespace {

constexpr double kPi = 3.14159265358979323846;
constexpr double kMinDecibels = -100, kMaxDecibels = -30;
constexpr int kBits = 11;  // 2^11 = kMusicWindow
static_assert(1 << kBits == kMusicWindow);

// The window and the FFT's twiddle factors, computed once.
struct Tables {
    std::vector<double> window;
    std::vector<std::complex<double>> twiddles;  // e^(-2 pi i k / N), k < N / 2
    std::vector<int> reversed;                    // each index with its bits reversed

    Tables() : window(kMusicWindow), twiddles(kMusicWindow / 2), reversed(kMusicWindow) {
        for (int n = 0; n < kMusicWindow; ++n) {
            const double phase = 2 * kPi * n / kMusicWindow;
            window[n] = 0.42 - 0.5 * std::cos(phase) + 0.08 * std::cos(2 * phase);  // Blackman, alpha 0.16
            int r = 0;
            // Bit b moves to bit 10 - b: index 1 becomes 1024 and index 3 becomes 1536.
            for (int b = 0; b < kBits; ++b) r |= ((n >> b) & 1) << (kBits - 1 - b);
            reversed[n] = r;
        }
        for (int k = 0; k < kMusicWindow / 2; ++k)
            twiddles[k] = std::polar(1.0, -2 * kPi * k / kMusicWindow);
    }
};

const Tables& tables() {
    static const Tables t;
    return t;
}

// In place, iterative radix 2, from bit-reversed order.
void fft(std::vector<std::complex<double>>& x) {
    const Tables& t = tables();
    for (int size = 2; size <= kMusicWindow; size *= 2) {
        // A block of size points uses every step-th twiddle: step is 1024 for pairs and 1 for the
        // full 2048.
        const int half = size / 2, step = kMusicWindow / size;
        for (int start = 0; start < kMusicWindow; start += size)
            for (int k = 0; k < half; ++k) {
                const std::complex<double> odd = t.twiddles[k * step] * x[start + k + half];
                // The difference comes first because the next line overwrites x[start + k].
                x[start + k + half] = x[start + k] - odd;
                x[start + k] += odd;
            }
    }
}

uint8_t toByte(double v) { return static_cast<uint8_t>(std::clamp(std::floor(v), 0.0, 255.0)); }

}  // namespace

MusicTexels BuildMusicTexels(const float* stereo) {
    const Tables& t = tables();
    MusicTexels out;
    std::vector<std::complex<double>> x(kMusicWindow);
    for (int n = 0; n < kMusicWindow; ++n) {
        const double mono = 0.5 * (static_cast<double>(stereo[2 * n]) + stereo[2 * n + 1]);
        x[t.reversed[n]] = mono * t.window[n];
        // Only the newest kMusicTextureWidth samples reach the waveform; earlier ones have a
        // negative w.
        const int w = n - (kMusicWindow - kMusicTextureWidth);
        // Silence gives 128, -1 gives 0, and +1 gives 256, which toByte clamps to 255.
        if (w >= 0) out.waveform[w] = toByte(128 * (1 + mono));
    }
    fft(x);
    for (int k = 0; k < kMusicTextureWidth; ++k) {
        const double magnitude = std::abs(x[k]) / kMusicWindow;
        if (magnitude <= 0) continue;  // silence: -infinity dB
        const double decibels = 20 * std::log10(magnitude);
        // Maps -100 dB to 0 and -30 dB to 255, clamping beyond: -65 dB gives 127.5, stored as 127.
        out.spectrum[k] = toByte(255 * (decibels - kMinDecibels) / (kMaxDecibels - kMinDecibels));
    }
    return out;
}
