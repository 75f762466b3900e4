/*
 * Keeps the mix in a circular buffer: record copies a block in at next_ and moves it on, and
 * latest counts back from it, each in at most two copies.
 */
#include "platform/audio/mix_history.h"

#include <algorithm>
#include <cstring>

void MixHistory::clear() {
    ring_.fill(0.0f);
    next_ = 0;
}

void MixHistory::record(const float* stereo, int frames) {
    if (frames <= 0) return;
    // Only the newest kFrames of a longer block can stay.
    if (frames > kFrames) {
        stereo += 2 * static_cast<size_t>(frames - kFrames);
        frames = kFrames;
    }
    // At next_ 4000, 200 frames split into 96 up to the ring's end and 104 at its front, leaving
    // next_ at 104.
    const int first = std::min(frames, kFrames - next_);
    std::memcpy(ring_.data() + 2 * next_, stereo, 2 * sizeof(float) * first);
    std::memcpy(ring_.data(), stereo + 2 * first, 2 * sizeof(float) * (frames - first));
    next_ = (next_ + frames) % kFrames;
}

void MixHistory::latest(float* stereo, int frames) const {
    if (frames <= 0) return;
    const int older = std::max(0, frames - kFrames);  // beyond what the ring holds
    std::fill(stereo, stereo + 2 * static_cast<size_t>(older), 0.0f);
    stereo += 2 * static_cast<size_t>(older);
    const int kept = frames - older;
    // Adding kFrames keeps the remainder from going negative when next_ has wrapped.
    const int start = (next_ - kept + kFrames) % kFrames;
    const int first = std::min(kept, kFrames - start);
    std::memcpy(stereo, ring_.data() + 2 * start, 2 * sizeof(float) * first);
    std::memcpy(stereo + 2 * first, ring_.data(), 2 * sizeof(float) * (kept - first));
}
