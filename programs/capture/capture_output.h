// capture_output.h: where captured frames and their sound go.
//
//     std::unique_ptr<CaptureOutput> out = OpenCaptureOutput(options);  // throws std::runtime_error
//     out->write(std::move(frame));  // in frame order, from one thread
//     out->finish();         // every file complete under its name
//     // destroyed unfinished: nothing is left under a final name
//
// A folder holds frame-000000.png, ... (each frame's absolute number) and audio.wav; a video file
// (.mp4, .mkv: H.264 and AAC; .webm: VP9 and Opus) holds both streams.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "programs/capture/capture_options.h"

inline constexpr int kCaptureSampleRate = 44100;  // the music player's mix rate

struct CapturedFrame {
    int64_t number = 0;
    // width * height * 4 bytes, B G R A (alpha means nothing), rows from the bottom: what OpenGL
    // reads back fastest, leaving any conversion to the threads that write.
    std::vector<uint8_t> bgra;
    std::vector<float> audio;      // the frame's samples as mixed, stereo interleaved, in [-1, 1]
};

class CaptureOutput {
public:
    virtual ~CaptureOutput() = default;
    virtual void write(CapturedFrame frame) = 0;
    virtual void finish() = 0;
};

std::unique_ptr<CaptureOutput> OpenFrameFolder(const CaptureOptions& options);
std::unique_ptr<CaptureOutput> OpenVideoFile(const CaptureOptions& options);
// Null for Kind::Nothing.
inline std::unique_ptr<CaptureOutput> OpenCaptureOutput(const CaptureOptions& options) {
    switch (options.kind) {
    case CaptureOptions::Kind::Video: return OpenVideoFile(options);
    case CaptureOptions::Kind::Frames: return OpenFrameFolder(options);
    case CaptureOptions::Kind::Nothing: break;
    }
    return nullptr;
}
