// wav_file.h: 16-bit PCM WAV, written as the samples come.
//
//     WavWriter wav("out/audio.wav", 44100, 2);  // throws std::runtime_error
//     wav.write(samples, frames);                // float, interleaved
//     wav.finish();                              // sizes in the header, then the file's name
//
// A float sample s becomes round(clamp(s, -1, 1) * 32767), halves away from zero.
#pragma once

#include <cstdint>
#include <string>

#include "programs/capture/output_file.h"

class WavWriter {
public:
    WavWriter(const std::string& path, int rate, int channels);
    void write(const float* samples, int64_t frames);
    void finish();

private:
    OutputFile file_;
    int rate_ = 0;
    int channels_;
    int64_t dataBytes_ = 0;
};
