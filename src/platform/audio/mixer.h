// mixer.h: up to 32 channels, each playing one source, summed into stereo float frames.
// Internal to the audio layer; it takes no lock (the library locks around it).
//
//     Mixer mixer;
//     mixer.reset(32);
//     int channel = mixer.start(&source, -1);      // any free channel
//     mixer.render(out, 1024, ended);               // ended: sources that ran out, now stopped
#pragma once

#include <array>
#include <vector>

#include "platform/audio/mix_source.h"

class Mixer {
public:
    static constexpr int kMaxChannels = 32;

    // Frees every channel; count is clamped to 1..kMaxChannels.
    void reset(int count);
    int channelCount() const { return count_; }

    // Plays the source on a channel, unpaused. A source already on a channel stays there when
    // asked for any channel (-1); asked for another channel, it moves. A specific channel that
    // holds another source is taken from it. Returns the channel, or -1 when none is free or
    // the channel is out of range.
    int start(MixSource* source, int channel);
    void stop(MixSource* source);
    int channelOf(const MixSource* source) const;  // -1 when it is not playing

    // False for a channel out of range or one that plays nothing.
    bool setPaused(int channel, bool paused);
    void setAllPaused(bool paused);

    // Sums the frames of every unpaused channel into out (frames stereo frames, clipped to
    // [-1, 1]). Sources that end are stopped and appended to ended.
    void render(float* out, int frames, std::vector<MixSource*>& ended);

private:
    struct Channel {
        MixSource* source = nullptr;
        bool paused = false;
    };
    static constexpr int kBlockFrames = 1024;

    std::array<Channel, kMaxChannels> channels_{};
    int count_ = kMaxChannels;
    std::array<float, 2 * kBlockFrames> scratch_{};
};
