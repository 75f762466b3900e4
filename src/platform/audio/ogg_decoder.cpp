// Ogg Vorbis through libvorbisfile, reading from memory.
#include <vorbis/vorbisfile.h>

#include "memory_reader.h"
#include "stream_decoder.h"

namespace {

size_t readCallback(void* out, size_t size, size_t count, void* source) {
    if (size == 0) return 0;
    return static_cast<MemoryReader*>(source)->read(out, size * count) / size;
}
int seekCallback(void* source, ogg_int64_t offset, int whence) {
    return static_cast<MemoryReader*>(source)->seek(offset, whence) < 0 ? -1 : 0;
}
long tellCallback(void* source) { return static_cast<long>(static_cast<MemoryReader*>(source)->pos); }

// A run of damaged packets this long ends the stream instead of being skipped.
constexpr int kMaxHoles = 64;

class OggDecoder final : public StreamDecoder {
public:
    explicit OggDecoder(std::string bytes) { reader_.bytes = std::move(bytes); }
    ~OggDecoder() override {
        if (open_) ov_clear(&file_);
    }

    bool open() {
        ov_callbacks callbacks{readCallback, seekCallback, nullptr, tellCallback};
        if (ov_open_callbacks(&reader_, &file_, nullptr, 0, callbacks) != 0) return false;
        open_ = true;
        vorbis_info* info = ov_info(&file_, -1);
        if (!info || info->channels < 1 || info->rate < 1) return false;
        rate_ = static_cast<int>(info->rate);
        channels_ = info->channels;
        length_ = ov_pcm_total(&file_, -1);
        return true;
    }

    int read(float* out, int frames) override {
        int done = 0, holes = 0;
        while (done < frames && !ended_) {
            float** pcm = nullptr;
            int link = 0;
            long got = ov_read_float(&file_, &pcm, frames - done, &link);
            if (got == OV_HOLE && ++holes < kMaxHoles) continue;
            if (got <= 0) {
                ended_ = true;
                break;
            }
            // A chained stream may change its format; what follows a change is not played.
            vorbis_info* info = ov_info(&file_, link);
            if (!info || info->channels != channels_ || info->rate != rate_) {
                ended_ = true;
                break;
            }
            for (long f = 0; f < got; ++f)
                for (int c = 0; c < channels_; ++c) *out++ = pcm[c][f];
            done += static_cast<int>(got);
        }
        return done;
    }

    bool seek(int64_t frame) override {
        frame = std::max<int64_t>(frame, 0);
        if (length_ >= 0 && frame >= length_) {
            ended_ = true;  // at the end: nothing is left to play
            atLengthEnd_ = true;
            return true;
        }
        if (ov_pcm_seek(&file_, frame) != 0) return false;
        ended_ = atLengthEnd_ = false;
        return true;
    }
    int64_t tell() override { return atLengthEnd_ ? length_ : ov_pcm_tell(&file_); }
    int64_t length() override { return length_; }

private:
    MemoryReader reader_;
    OggVorbis_File file_{};
    bool open_ = false;
    bool ended_ = false;
    bool atLengthEnd_ = false;
    int64_t length_ = -1;
};

}  // namespace

std::unique_ptr<StreamDecoder> OpenOggDecoder(std::string bytes) {
    auto decoder = std::make_unique<OggDecoder>(std::move(bytes));
    if (!decoder->open()) return nullptr;
    return decoder;
}
