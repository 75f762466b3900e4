// mix_history.h: the last frames of the mix, as they were handed to the output, for programs
// that show the music (a shader's sound texture). Internal to the audio layer; read through
// PullOutput::recent (pull_output.h).
//
//     MixHistory history;
//     history.record(block, 1024);          // after each mix, under the library's lock
//     history.latest(out, 2048);            // the newest 2048 frames, oldest first
//
// A fixed ring of kFrames stereo frames: recording is one or two copies of what was just mixed
// and never allocates, so the audio thread pays next to nothing for it.
#pragma once

#include <array>

class MixHistory {
public:
    static constexpr int kFrames = 4096;

    void clear();
    void record(const float* stereo, int frames);
    // The newest `frames` stereo frames, oldest first; frames the ring never held (before the
    // first mix, or more than kFrames ago) are zeros.
    void latest(float* stereo, int frames) const;

private:
    std::array<float, 2 * kFrames> ring_{};
    int next_ = 0;  // the frame the next one is written to
};
