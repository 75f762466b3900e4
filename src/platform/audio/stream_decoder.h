// stream_decoder.h: compressed audio decoded to interleaved float frames. Internal to the audio
// layer.
//
//     std::unique_ptr<StreamDecoder> d = OpenStreamDecoder(std::move(bytes));  // null: not audio
//     int got = d->read(buffer, 1024);   // frames of d->channels() floats each; 0 at the end
//
// The format comes from the content, not the file name: Ogg Vorbis when the bytes hold an Ogg
// stream, else MPEG audio. A damaged stream ends where decoding cannot go on.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

class StreamDecoder {
public:
    virtual ~StreamDecoder() = default;
    int rate() const { return rate_; }
    int channels() const { return channels_; }

    // Up to frames frames; 0 once the stream has ended or cannot be decoded further.
    virtual int read(float* interleaved, int frames) = 0;
    // Moves to a frame, clamped to [0, length]; false when the decoder could not move.
    virtual bool seek(int64_t frame) = 0;
    virtual int64_t tell() = 0;    // the frame the next read starts at
    virtual int64_t length() = 0;  // in frames; -1 when unknown

protected:
    int rate_ = 0;
    int channels_ = 0;
};

// Null when the bytes hold no stream the decoders open; then `whyNot`, when given, says why in
// the decoder's own words ("Ogg Vorbis: ...", "MPEG audio: ...").
std::unique_ptr<StreamDecoder> OpenStreamDecoder(std::string bytes, std::string* whyNot = nullptr);
std::unique_ptr<StreamDecoder> OpenOggDecoder(std::string bytes, std::string* whyNot = nullptr);
std::unique_ptr<StreamDecoder> OpenMp3Decoder(std::string bytes, std::string* whyNot = nullptr);
