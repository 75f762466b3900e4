// mix_source.h: what the mixer plays: something that renders stereo float frames at the mix rate.
// Internal to the audio layer.
#pragma once

class MixSource {
public:
    virtual ~MixSource() = default;
    // Writes up to frames interleaved stereo frames; fewer means the source has ended.
    virtual int render(float* stereo, int frames) = 0;
};
