// stream_source.h: a decoded stream converted to the mix format (stereo float at the mix rate),
// ready for the mixer. Internal to the audio layer.
//
//     auto s = StreamSource::open(std::move(fileBytes), 44100);  // null: not a stream we decode
//     s->seekMs(1500);
//     int got = s->render(out, 1024);   // < 1024: the stream has ended
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include <SDL_audio.h>

#include "platform/audio/mix_source.h"
#include "platform/audio/stream_decoder.h"

class StreamSource final : public MixSource {
public:
    // Null when the bytes hold no stream we decode; then `whyNot`, when given, says why.
    static std::unique_ptr<StreamSource> open(std::string bytes, int mixRate, std::string* whyNot = nullptr);
    ~StreamSource() override;

    int render(float* stereo, int frames) override;
    // Clamped to [0, length]; false when the decoder could not move.
    bool seekMs(int64_t milliseconds);
    // The position of the next frame to be rendered: where the decoder stood after the last
    // seek, plus what has been rendered since.
    int64_t positionMs();
    // One pass, by the decoder's count of frames at its rate; 0 when the decoder does not know.
    double lengthSeconds() const;
    bool ended() const { return ended_; }

private:
    StreamSource(std::unique_ptr<StreamDecoder> decoder, int mixRate);
    bool convert(float* stereo, int frames, int& done);

    std::unique_ptr<StreamDecoder> decoder_;
    int mixRate_;
    SDL_AudioStream* converter_ = nullptr;  // null when the decoder already gives the mix format
    std::vector<float> decoded_;
    int64_t startFrame_ = 0;  // the decoder's frame at the last seek
    int64_t putFrames_ = 0;   // decoded frames handed to the converter since then
    int64_t rendered_ = 0;    // frames rendered since then, at the mix rate
    bool decoderDone_ = false;
    bool flushed_ = false;
    bool ended_ = false;
};
