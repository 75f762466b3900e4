// music_spectrum.h: the texels of the convention's sound texture, 512 by 2, from the newest
// samples of the music.
//
//     float mix[2 * kMusicWindow];                   // stereo, oldest first (sdk/vantor2_music.h)
//     MusicTexels t = BuildMusicTexels(mix);
//     // t.spectrum[k]: bin k of 1024 (k * rate / 2048 Hz); t.waveform[i]: sample i of the last 512
//
// As browsers' audio analysers give them, which shaders written for the site expect:
//   - the spectrum: the newest 2048 samples, left and right averaged, under a Blackman window,
//     through a 2048-point FFT; bin k's magnitude |X[k]| / 2048 in decibels, mapped linearly
//     from -100 dB (0) to -30 dB (255), clamped; the first 512 of the 1024 bins (up to a
//     quarter of the rate: 11025 Hz at 44100 Hz). No smoothing over frames: each frame's
//     spectrum is that of its own samples.
//   - the waveform: the newest 512 samples, averaged, as floor(128 * (1 + x)) clamped to 0..255:
//     128 is silence.
#pragma once

#include <array>
#include <cstdint>

constexpr int kMusicWindow = 2048;  // the samples the spectrum is taken of
constexpr int kMusicTextureWidth = 512, kMusicTextureHeight = 2;

struct MusicTexels {
    std::array<uint8_t, kMusicTextureWidth> spectrum{};  // row 0
    std::array<uint8_t, kMusicTextureWidth> waveform{};  // row 1
};

// `stereo` holds kMusicWindow stereo frames, oldest first.
MusicTexels BuildMusicTexels(const float* stereo);
