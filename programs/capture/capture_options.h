// capture_options.h: the capture tool's command line.
//
//     vantor2-capture [--fps N] [--from TIME] [--to TIME] [--size WxH] [--watchdog SECONDS]
//                     [--video-bitrate BITS] [--audio-bitrate BITS] OUTPUT
//     vantor2-capture [...] --render-only
//
//     CaptureOptions options;
//     if (std::string error = ParseCaptureOptions(argc - 1, argv + 1, options); !error.empty()) ...
//     if (std::string error = PlaceMusicalTimes(options, SourceTempo(kDemoSourceFile)); ...) ...
//
// TIME is seconds ("12.5") or a musical time ("bar 12 beat 3", "order 4 row 32"), which is
// counted by the tempo of the source the demo file is built from, demo.toml of the demo's folder.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "demo_source/musical_time.h"

struct CaptureOptions {
    enum class Kind { Frames, Video, Nothing };

    int fps = 60;
    double from = 0;              // seconds
    std::optional<double> to;     // seconds; none: the demo's own end
    // --from and --to as written when they are musical times, until PlaceMusicalTimes puts
    // them in `from` and `to`.
    std::string musicalFrom, musicalTo;
    int width = 800, height = 600;
    double watchdog = 10;  // seconds a plug-in call may take before the capture ends; 0: no limit
    // Bits per second ("6M", "160k"), for a party's rules; 0: the encoders' own quality settings
    // (x264 at constant quality, AAC at 192 kbit/s, Opus at 128 kbit/s).
    int64_t videoBitrate = 0, audioBitrate = 0;
    std::string output;
    // .mp4, .mkv and .webm are videos; anything else is a folder. --render-only, in place of
    // OUTPUT, plays every frame and writes nothing: what rendering alone costs.
    Kind kind = Kind::Frames;
    bool help = false;  // --help or -h: the usage on standard output, and nothing else
};

// Fills `options`; the message for the user when the command line is not understood, else "".
std::string ParseCaptureOptions(int argc, const char* const* argv, CaptureOptions& options);
// Puts musical --from and --to in seconds by the source's tempo (none: the demo has no source,
// and they are refused); the message for the user when one does not read, else "".
std::string PlaceMusicalTimes(CaptureOptions& options, const std::optional<MusicalTempo>& tempo);

inline constexpr const char* kCaptureUsage =
    "usage: vantor2-capture [--fps N] [--from TIME] [--to TIME] [--size WxH] [--watchdog SECONDS]\n"
    "                       [--video-bitrate BITS] [--audio-bitrate BITS] OUTPUT\n"
    "  OUTPUT ending in .mp4, .mkv or .webm: a video with the music; otherwise a folder of\n"
    "  frame-000000.png, ... and audio.wav. Run it in the demo's folder, as the player.\n"
    "  TIME: seconds, or \"bar 12 beat 3\" or \"order 4 row 32\" by the tempo of the folder's demo.toml.\n"
    "  --render-only in place of OUTPUT plays the frames and writes nothing.\n"
    "  --watchdog: a plug-in call that has not returned after SECONDS (10) ends the capture.\n"
    "  --video-bitrate and --audio-bitrate (bits per second, such as 6M or 160k) hold a video's\n"
    "  streams at that rate (H.264 at a constant rate, padded where the picture needs less).\n";
