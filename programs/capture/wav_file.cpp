/*
 * Turns float samples into a 16-bit PCM WAV stream whose length is unknown until the end. The
 * constructor writes a header with a data size of 0, each write appends little-endian samples and
 * adds to dataBytes_, and finish writes the header again over the first one and commits the file.
 * finish has to come last, as the header's sizes are right only then.
 */
#include "programs/capture/wav_file.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <stdexcept>
#include <vector>

namespace {
constexpr size_t kHeaderSize = 44;

void put16(uint8_t* at, uint32_t v) {
    at[0] = static_cast<uint8_t>(v);
    at[1] = static_cast<uint8_t>(v >> 8);
}
int16_t toSample(float value) {
    // lround rounds halves away from zero whatever rounding mode a plug-in has set.
    const float clamped = std::clamp(value, -1.0f, 1.0f);
    return static_cast<int16_t>(std::lround(clamped * 32767.0f));
}

void put32(uint8_t* at, uint32_t v) {
    put16(at, v & 0xFFFF);
    put16(at + 2, v >> 16);
}

void makeHeader(uint8_t* h, int rate, int channels, uint32_t dataBytes) {
    std::memcpy(h, "RIFF", 4);
    // The RIFF size leaves out its own 8 leading bytes: 44 - 8 = 36, plus the samples.
    put32(h + 4, 36 + dataBytes);
    std::memcpy(h + 8, "WAVEfmt ", 8);
    put32(h + 16, 16);
    put16(h + 20, 1);  // PCM
    put16(h + 22, static_cast<uint32_t>(channels));
    put32(h + 24, static_cast<uint32_t>(rate));
    put32(h + 28, static_cast<uint32_t>(rate * channels * 2));
    put16(h + 32, static_cast<uint32_t>(channels * 2));
    put16(h + 34, 16);
    std::memcpy(h + 36, "data", 4);
    put32(h + 40, dataBytes);
}
}  // namespace

WavWriter::WavWriter(const std::string& path, int rate, int channels) : file_(path), channels_(channels) {
    uint8_t header[kHeaderSize];
    makeHeader(header, rate, channels, 0);
    file_.write(header, sizeof header);
    rate_ = rate;
}

void WavWriter::write(const float* samples, int64_t frames) {
    const size_t bytes = static_cast<size_t>(frames * channels_) * 2;
    std::vector<uint8_t> little(bytes);
    // Each sample goes through put16, so the file's byte order does not depend on the machine's.
    for (size_t i = 0; i < bytes / 2; ++i) put16(&little[2 * i], static_cast<uint16_t>(toSample(samples[i])));
    file_.write(little.data(), bytes);
    dataBytes_ += static_cast<int64_t>(bytes);
    if (dataBytes_ > 0xFFFFFFFFll - 36) throw std::runtime_error("cannot write " + file_.path() + ": longer than a WAV file can hold");
}

void WavWriter::finish() {
    uint8_t header[kHeaderSize];
    makeHeader(header, rate_, channels_, static_cast<uint32_t>(dataBytes_));
    file_.writeAt(0, header, sizeof header);
    file_.commit();
}
