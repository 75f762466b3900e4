// capture_timing.h: which demo time and which audio samples each captured frame stands for.
//
// Frame n shows the demo at floor(n * 1000 / fps) ms, and its sound is the samples
// [AudioSampleOf(n), AudioSampleOf(n + 1)), so picture and sound stay together to the sample
// however the frames are spread over the second.
#pragma once

#include <cmath>
#include <cstdint>

inline int32_t FrameTimeMs(int64_t frame, int fps) { return static_cast<int32_t>(frame * 1000 / fps); }

// round(frame * rate / fps), halves up, in whole numbers.
inline int64_t AudioSampleOf(int64_t frame, int rate, int fps) {
    return (2 * frame * rate + fps) / (2 * int64_t{fps});
}

// The first frame at or after `seconds` (frame n lies at n / fps seconds). The small allowance
// keeps 0.1 * 30 from landing on frame 4 through rounding in the input.
inline int64_t FirstFrameAt(double seconds, int fps) {
    return static_cast<int64_t>(std::ceil(seconds * fps - 1e-6));
}

// The number of frames that show a demo time below `ms`: frames 0 to this minus one.
inline int64_t FramesBefore(int64_t ms, int fps) { return (ms * fps + 999) / 1000; }

// The frame on which a demo that ends at `endMs` (the first time its frame returns "stop") ends:
// the first frame whose time reaches it.
inline int64_t EndingFrame(int64_t endMs, int fps) { return FramesBefore(endMs, fps); }
