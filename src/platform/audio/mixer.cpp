/*
 * Sums the playing sources block by block and drops a source that falls short of its block. The
 * start, stop and pause calls only edit the channel table, which render walks afresh for each
 * block. A source holds at most one channel, so channelOf can return the first match.
 */
#include "platform/audio/mixer.h"

#include <algorithm>

void Mixer::reset(int count) {
    channels_.fill({});
    count_ = std::clamp(count, 1, kMaxChannels);
}

int Mixer::start(MixSource* source, int channel) {
    int current = channelOf(source);
    if (channel == -1) {
        if (current < 0) {
            for (int i = 0; i < count_ && current < 0; ++i)
                if (!channels_[i].source) current = i;
            if (current < 0) return -1;
        }
        channel = current;
    } else {
        if (channel < 0 || channel >= count_) return -1;
        // The old slot has to be emptied: a source on two channels would be rendered twice in each
        // block and run through at double speed.
        if (current >= 0 && current != channel) channels_[current] = {};
    }
    channels_[channel] = {source, false};
    return channel;
}

void Mixer::stop(MixSource* source) {
    int channel = channelOf(source);
    if (channel >= 0) channels_[channel] = {};
}

int Mixer::channelOf(const MixSource* source) const {
    if (!source) return -1;
    for (int i = 0; i < count_; ++i)
        if (channels_[i].source == source) return i;
    return -1;
}

bool Mixer::setPaused(int channel, bool paused) {
    if (channel < 0 || channel >= count_ || !channels_[channel].source) return false;
    channels_[channel].paused = paused;
    return true;
}

void Mixer::setAllPaused(bool paused) {
    for (int i = 0; i < count_; ++i)
        if (channels_[i].source) channels_[i].paused = paused;
}

void Mixer::render(float* out, int frames, std::vector<MixSource*>& ended) {
    for (int first = 0; first < frames; first += kBlockFrames) {
        int block = std::min(kBlockFrames, frames - first);
        float* target = out + 2 * first;
        // The first channel renders straight into the output, the others are added to it: one
        // playing source, the usual case, costs no copy.
        bool written = false;
        for (int i = 0; i < count_; ++i) {
            Channel& ch = channels_[i];
            if (!ch.source || ch.paused) continue;
            int got;
            if (!written) {
                got = ch.source->render(target, block);
                // A source that gives 600 of 1024 frames leaves 424 to zero, because later
                // channels add onto whatever is there.
                std::fill(target + 2 * got, target + 2 * block, 0.0f);
                written = true;
            } else {
                got = ch.source->render(scratch_.data(), block);
                for (int s = 0; s < 2 * got; ++s) target[s] += scratch_[s];
            }
            if (got < block) {
                ended.push_back(ch.source);
                ch = {};
            }
        }
        if (!written) std::fill(target, target + 2 * block, 0.0f);
    }
    // Clipping waits for the full sum: 0.8 + 0.7 - 0.6 gives 0.9, but clipping after the second
    // source would give 0.4.
    for (size_t s = 0; s < 2 * static_cast<size_t>(frames); ++s) out[s] = std::clamp(out[s], -1.0f, 1.0f);
}
