// Ogg Vorbis through libvorbisfile, reading from memory.
#include <vorbis/vorbisfile.h>

#include <string>

#include "platform/audio/memory_reader.h"
#include "platform/audio/stream_decoder.h"

namespace {

// Follows fread: the result counts whole items, not bytes, so 38 bytes read for items of 4 give 9.
// The zero check keeps the division valid.
size_t readCallback(void* out, size_t size, size_t count, void* source) {
    if (size == 0) return 0;
    return static_cast<MemoryReader*>(source)->read(out, size * count) / size;
}
// vorbisfile expects fseek's convention, 0 or -1, so the new position is reduced to a success
// flag.
int seekCallback(void* source, ogg_int64_t offset, int whence) {
    return static_cast<MemoryReader*>(source)->seek(offset, whence) < 0 ? -1 : 0;
}
long tellCallback(void* source) { return static_cast<long>(static_cast<MemoryReader*>(source)->pos); }

// What ov_open_callbacks's error codes mean, as vorbisfile documents them.
std::string openError(int error) {
    switch (error) {
    case OV_EREAD: return "a read error";
    case OV_ENOTVORBIS: return "an Ogg stream that holds no Vorbis audio (OV_ENOTVORBIS)";
    case OV_EVERSION: return "a Vorbis version it does not know (OV_EVERSION)";
    case OV_EBADHEADER: return "a damaged Vorbis header (OV_EBADHEADER)";
    case OV_EFAULT: return "an internal fault (OV_EFAULT)";
    default: return "error " + std::to_string(error);
    }
}

// A run of damaged packets this long ends the stream instead of being skipped.
constexpr int kMaxHoles = 64;

// The format of the first successful open holds for the decoder's whole life: read delivers
// interleaved frames in that format only, and ended_ keeps it silent until a seek clears it.
class OggDecoder final : public StreamDecoder {
public:
    explicit OggDecoder(std::string bytes) { reader_.bytes = std::move(bytes); }
    ~OggDecoder() override {
        if (open_) ov_clear(&file_);
    }

    // On failure, `whyNot` gets libvorbisfile's verdict.
    bool open(std::string& whyNot) {
        // The order is read, seek, close, tell. Close is null because reader_ is a member and
        // needs no closing by ov_clear.
        ov_callbacks callbacks{readCallback, seekCallback, nullptr, tellCallback};
        if (const int error = ov_open_callbacks(&reader_, &file_, nullptr, 0, callbacks); error != 0) {
            whyNot = openError(error);
            return false;
        }
        // Set before the format check, so the destructor also clears a file that opened but is
        // refused below.
        open_ = true;
        vorbis_info* info = ov_info(&file_, -1);
        if (!info || info->channels < 1 || info->rate < 1) {
            whyNot = "no channel or no sample rate";
            return false;
        }
        rate_ = static_cast<int>(info->rate);
        channels_ = info->channels;
        // Link -1 asks for the total over all links of a chained stream; a negative result means
        // no known length, and seek then has no end to compare with.
        length_ = ov_pcm_total(&file_, -1);
        return true;
    }

    int read(float* out, int frames) override {
        int done = 0, holes = 0;
        while (done < frames && !ended_) {
            float** pcm = nullptr;
            int link = 0;
            long got = ov_read_float(&file_, &pcm, frames - done, &link);
            // Holes 1 to 63 within one call are skipped; the 64th fails this test and, OV_HOLE
            // being negative, ends the stream below.
            if (got == OV_HOLE && ++holes < kMaxHoles) continue;
            if (got <= 0) {
                ended_ = true;
                break;
            }
            // A chained stream may change its format; what follows a change is not played.
            vorbis_info* info = ov_info(&file_, link);
            // Checked before copying, so the block that was decoded in the new format is dropped
            // and `out` holds one format throughout.
            if (!info || info->channels != channels_ || info->rate != rate_) {
                ended_ = true;
                break;
            }
            // vorbisfile returns one array per channel; this interleaves them as L0 R0 L1 R1 for
            // stereo. `out` moves along, so the next block lands right behind this one.
            for (long f = 0; f < got; ++f)
                for (int c = 0; c < channels_; ++c) *out++ = pcm[c][f];
            done += static_cast<int>(got);
        }
        return done;
    }

    bool seek(int64_t frame) override {
        frame = std::max<int64_t>(frame, 0);
        // vorbisfile itself is not moved here. With a length of 1000, a seek to 1000 or 5000 only
        // sets the flags: read then gives 0 frames and tell gives 1000.
        if (length_ >= 0 && frame >= length_) {
            ended_ = true;  // at the end: nothing is left to play
            atLengthEnd_ = true;
            return true;
        }
        if (ov_pcm_seek(&file_, frame) != 0) return false;
        // Both flags go together; a stale atLengthEnd_ would make tell report the length while
        // frames are being read.
        ended_ = atLengthEnd_ = false;
        return true;
    }
    // After a seek to the end, vorbisfile still stands at its old position, so the length is given
    // instead.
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

// The reason is collected locally, so open need not care whether the caller passed a `whyNot`.
std::unique_ptr<StreamDecoder> OpenOggDecoder(std::string bytes, std::string* whyNot) {
    auto decoder = std::make_unique<OggDecoder>(std::move(bytes));
    std::string why;
    if (decoder->open(why)) return decoder;
    if (whyNot) *whyNot = "Ogg Vorbis: " + why;
    return nullptr;
}
