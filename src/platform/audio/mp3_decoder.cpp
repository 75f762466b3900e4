// MPEG audio (MP3, also layers I and II) through libmpg123, reading from memory.
#include <sys/types.h>

#include <mpg123.h>

#include <string>

#include "platform/audio/memory_reader.h"
#include "platform/audio/stream_decoder.h"

namespace {

// Both callbacks get the address of the decoder's reader_ as `source`, because open passes that
// pointer to mpg123_open_handle; the cast back holds only while it stays a MemoryReader.
mpg123_ssize_t readCallback(void* source, void* out, size_t size) {
    return static_cast<mpg123_ssize_t>(static_cast<MemoryReader*>(source)->read(out, size));
}
// Works like lseek: the result handed back is the new position, not a success flag.
off_t seekCallback(void* source, off_t offset, int whence) {
    return static_cast<off_t>(static_cast<MemoryReader*>(source)->seek(offset, whence));
}

// open has to succeed before read, seek or tell is called, since they use handle_ unchecked;
// OpenMp3Decoder hands out only decoders that passed it.
class Mp3Decoder final : public StreamDecoder {
public:
    explicit Mp3Decoder(std::string bytes) { reader_.bytes = std::move(bytes); }
    ~Mp3Decoder() override {
        if (handle_) mpg123_delete(handle_);  // also closes
    }

    // On failure, `whyNot` gets libmpg123's verdict.
    bool open(std::string& whyNot) {
        int error = MPG123_OK;
        handle_ = mpg123_new(nullptr, &error);
        if (!handle_) {
            whyNot = mpg123_plain_strerror(error);
            return false;
        }
        // Reads the handle's own last error, so it must run before another call on the handle. The
        // handle is left for the destructor to delete.
        auto fail = [&] {
            whyNot = mpg123_strerror(handle_);
            return false;
        };
        mpg123_param(handle_, MPG123_ADD_FLAGS, MPG123_QUIET, 0);
        // Float output at whatever rate and channel count the stream has; the caller converts.
        mpg123_format_none(handle_);
        const long* rates = nullptr;
        size_t rateCount = 0;
        // With all formats cleared above, each rate is allowed again for 32-bit float alone, so
        // libmpg123 cannot settle on an integer encoding that read would misinterpret.
        mpg123_rates(&rates, &rateCount);
        for (size_t i = 0; i < rateCount; ++i)
            mpg123_format(handle_, rates[i], MPG123_MONO | MPG123_STEREO, MPG123_ENC_FLOAT_32);

        // The callbacks must be in place before the handle is opened. There is no cleanup callback
        // because reader_ belongs to this object.
        if (mpg123_replace_reader_handle(handle_, readCallback, seekCallback, nullptr) != MPG123_OK) return fail();
        if (mpg123_open_handle(handle_, &reader_) != MPG123_OK) return fail();
        long rate = 0;
        int channels = 0, encoding = 0;
        if (mpg123_getformat(handle_, &rate, &channels, &encoding) != MPG123_OK) return fail();
        if (encoding != MPG123_ENC_FLOAT_32 || rate < 1 || channels < 1) {
            whyNot = "no float output at " + std::to_string(rate) + " Hz, " + std::to_string(channels) + " channels";
            return false;
        }
        rate_ = static_cast<int>(rate);
        channels_ = channels;
        // The data is in memory, so scanning every frame header is cheap; it makes the length
        // exact and seeks sample-accurate.
        mpg123_scan(handle_);
        // Negative when libmpg123 cannot tell; length() then reports -1 and seek drops its upper
        // bound.
        length_ = mpg123_length(handle_);
        return true;
    }

    int read(float* out, int frames) override {
        if (ended_) return 0;
        // Bytes of one frame over all channels: stereo float gives 8, so 1024 frames ask for 8192
        // bytes.
        const size_t frameBytes = sizeof(float) * static_cast<size_t>(channels_);
        size_t wanted = frameBytes * static_cast<size_t>(frames), done = 0;
        auto* bytes = reinterpret_cast<unsigned char*>(out);
        while (done < wanted) {
            size_t got = 0;
            int result = mpg123_read(handle_, bytes + done, wanted - done, &got);
            // Counted before the result is examined, because a call can deliver its last bytes
            // together with a status other than MPG123_OK.
            done += got;
            if (result == MPG123_NEW_FORMAT) {
                // A stream that changes its rate or channel count midway ends at the change.
                long rate = 0;
                int channels = 0, encoding = 0;
                mpg123_getformat(handle_, &rate, &channels, &encoding);
                // A format report that matches what open found is no change, so decoding goes on.
                if (rate == rate_ && channels == channels_) continue;
                ended_ = true;
                break;
            }
            if (result != MPG123_OK || got == 0) {
                ended_ = true;  // MPG123_DONE, or an error the decoder cannot pass
                break;
            }
        }
        // Converts bytes back to whole frames: 4096 bytes of stereo are 512 frames.
        return static_cast<int>(done / frameBytes);
    }

    bool seek(int64_t frame) override {
        // Clamps to the stream: with a length of 1000, -5 becomes 0 and 5000 becomes 1000.
        frame = std::max<int64_t>(frame, 0);
        if (length_ >= 0) frame = std::min(frame, length_);
        if (mpg123_seek(handle_, static_cast<off_t>(frame), SEEK_SET) < 0) return false;
        // Lets read work again after the end was reached, but only once the seek has succeeded.
        ended_ = false;
        return true;
    }
    int64_t tell() override { return mpg123_tell(handle_); }
    int64_t length() override { return length_ < 0 ? -1 : length_; }

private:
    MemoryReader reader_;
    mpg123_handle* handle_ = nullptr;
    bool ended_ = false;
    int64_t length_ = -1;
};

}  // namespace

// On failure the decoder is destroyed here, and its libmpg123 handle with it; `whyNot` may be null
// and is left untouched on success.
std::unique_ptr<StreamDecoder> OpenMp3Decoder(std::string bytes, std::string* whyNot) {
    auto decoder = std::make_unique<Mp3Decoder>(std::move(bytes));
    std::string why;
    if (decoder->open(why)) return decoder;
    if (whyNot) *whyNot = "MPEG audio: " + why;
    return nullptr;
}
