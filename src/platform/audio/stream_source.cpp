#include "platform/audio/stream_source.h"

#include <algorithm>

namespace {
constexpr int kDecodeFrames = 2048;  // decoded per refill of the converter
}

std::unique_ptr<StreamSource> StreamSource::open(std::string bytes, int mixRate, std::string* whyNot) {
    std::unique_ptr<StreamDecoder> decoder = OpenStreamDecoder(std::move(bytes), whyNot);
    if (!decoder) return nullptr;
    std::unique_ptr<StreamSource> source(new StreamSource(std::move(decoder), mixRate));
    const StreamDecoder& d = *source->decoder_;
    if (d.rate() != mixRate || d.channels() != 2) {
        // SDL's audio stream resamples and maps channels (mono is copied to both sides).
        source->converter_ = SDL_NewAudioStream(AUDIO_F32SYS, static_cast<Uint8>(d.channels()), d.rate(),
                                                AUDIO_F32SYS, 2, mixRate);
        if (!source->converter_) {  // a channel layout SDL cannot map
            if (whyNot)
                *whyNot = std::to_string(d.channels()) + " channels at " + std::to_string(d.rate()) +
                          " Hz, which SDL cannot convert: " + SDL_GetError();
            return nullptr;
        }
    }
    return source;
}

StreamSource::StreamSource(std::unique_ptr<StreamDecoder> decoder, int mixRate)
    : decoder_(std::move(decoder)), mixRate_(mixRate),
      decoded_(static_cast<size_t>(kDecodeFrames) * static_cast<size_t>(decoder_->channels())) {}

StreamSource::~StreamSource() {
    if (converter_) SDL_FreeAudioStream(converter_);
}

int StreamSource::render(float* stereo, int frames) {
    if (ended_) return 0;
    int done = 0;
    if (!converter_) {
        done = decoder_->read(stereo, frames);
    } else {
        while (done < frames && convert(stereo, frames, done)) {
        }
    }
    rendered_ += done;
    if (done < frames) ended_ = true;
    return done;
}

// Takes what the converter holds, then refills it; false once nothing more can come.
bool StreamSource::convert(float* stereo, int frames, int& done) {
    const int frameBytes = 2 * static_cast<int>(sizeof(float));
    int wanted = frames - done;
    if (flushed_) {
        // The padding below makes more than the stream's own length: stop at that length.
        int64_t total = putFrames_ * mixRate_ / decoder_->rate();
        wanted = static_cast<int>(std::min<int64_t>(wanted, total - rendered_ - done));
        if (wanted <= 0) return false;
    }
    int got = SDL_AudioStreamGet(converter_, stereo + 2 * done, wanted * frameBytes);
    if (got > 0) done += got / frameBytes;
    if (done == frames) return true;
    if (decoderDone_) {
        if (flushed_) return false;
        // SDL's resampler keeps the last few hundred input frames back even through a flush;
        // silence after the end pushes them out.
        std::fill(decoded_.begin(), decoded_.end(), 0.0f);
        SDL_AudioStreamPut(converter_, decoded_.data(), static_cast<int>(decoded_.size() * sizeof(float)));
        SDL_AudioStreamFlush(converter_);
        flushed_ = true;
        return true;
    }
    int decoded = decoder_->read(decoded_.data(), kDecodeFrames);
    if (decoded <= 0) {
        decoderDone_ = true;
        return true;
    }
    putFrames_ += decoded;
    return SDL_AudioStreamPut(converter_, decoded_.data(),
                              decoded * decoder_->channels() * static_cast<int>(sizeof(float))) == 0;
}

double StreamSource::lengthSeconds() const {
    const int64_t frames = decoder_->length();
    return frames > 0 ? static_cast<double>(frames) / decoder_->rate() : 0;
}

bool StreamSource::seekMs(int64_t milliseconds) {
    milliseconds = std::max<int64_t>(milliseconds, 0);
    if (!decoder_->seek(milliseconds * decoder_->rate() / 1000)) return false;
    if (converter_) SDL_AudioStreamClear(converter_);
    startFrame_ = decoder_->tell();
    putFrames_ = rendered_ = 0;
    decoderDone_ = flushed_ = ended_ = false;
    return true;
}

int64_t StreamSource::positionMs() {
    int64_t frame = startFrame_ + rendered_ * decoder_->rate() / mixRate_;
    return frame * 1000 / decoder_->rate();
}
