/*
 * Each decoder takes a whole file held in memory, opens it with its format's library and pulls
 * float samples in blocks until the library gives no more. The blocks overwrite one another in a
 * single buffer, so only the running count is kept, and that count becomes the seconds returned.
 * DecodeBare picks the decoder by format, and a file that does not open ends in an exception.
 */
#include "bench/bare_decoders.h"

#include <sys/types.h>

#include <cstring>
#include <stdexcept>
#include <vector>

#include <libopenmpt/libopenmpt.h>
#include <mpg123.h>
#include <vorbis/vorbisfile.h>

namespace {

constexpr int kBlock = 1024;  // frames per call, as a device asks for them

// Goes through the module once, as libopenmpt does not repeat by default; a read of 0 frames marks
// the end. A frame is one left and right pair, so 441,000 frames at a rate of 44,100 make 10 s.
double decodeModule(const std::string& bytes, int rate) {
    openmpt_module* mod = openmpt_module_create_from_memory2(bytes.data(), bytes.size(), openmpt_log_func_silent,
                                                             nullptr, openmpt_error_func_ignore, nullptr, nullptr,
                                                             nullptr, nullptr);
    if (!mod) throw std::runtime_error("module does not open");
    std::vector<float> out(2 * kBlock);
    size_t frames = 0, got;
    while ((got = openmpt_module_read_interleaved_float_stereo(mod, rate, kBlock, out.data())) > 0) frames += got;
    openmpt_module_destroy(mod);
    return static_cast<double>(frames) / rate;
}

// Read position for decodeOgg's callback. The string is borrowed and must outlive the decoding;
// pos stays within its size, so the remaining length cannot wrap below zero.
struct Memory {
    const std::string* bytes;
    size_t pos;
};

double decodeOgg(const std::string& bytes) {
    Memory m{&bytes, 0};
    ov_callbacks callbacks{
        [](void* out, size_t size, size_t count, void* src) -> size_t {
            auto* mem = static_cast<Memory*>(src);
            // Gives less than asked near the end and then 0, which vorbisfile takes as the end of
            // the file.
            size_t n = std::min(size * count, mem->bytes->size() - mem->pos);
            std::memcpy(out, mem->bytes->data() + mem->pos, n);
            mem->pos += n;
            return size ? n / size : 0;
        },
        nullptr, nullptr, nullptr};  // read only, as a pipe: enough to decode from start to end
    OggVorbis_File file;
    if (ov_open_callbacks(&m, &file, nullptr, 0, callbacks) != 0) throw std::runtime_error("ogg does not open");
    int rate = static_cast<int>(ov_info(&file, -1)->rate);
    int channels = ov_info(&file, -1)->channels;
    std::vector<float> out(static_cast<size_t>(kBlock) * channels);
    long frames = 0, got;
    float** pcm;
    int link;
    // A call may return fewer frames than asked, so got is what counts; 0 is the end and a
    // negative value an error, and both stop the loop.
    while ((got = ov_read_float(&file, &pcm, kBlock, &link)) > 0) {
        for (long f = 0; f < got; ++f)  // interleaved, as a consumer needs it
            for (int c = 0; c < channels; ++c) out[f * channels + c] = pcm[c][f];
        frames += got;
    }
    ov_clear(&file);
    return static_cast<double>(frames) / rate;
}

double decodeMp3(const std::string& bytes) {
    mpg123_handle* h = mpg123_new(nullptr, nullptr);
    mpg123_param(h, MPG123_ADD_FLAGS, MPG123_QUIET, 0);
    // Start from no accepted formats, then allow float output at every rate the library supports,
    // mono or stereo.
    mpg123_format_none(h);
    const long* rates;
    size_t count;
    mpg123_rates(&rates, &count);
    for (size_t i = 0; i < count; ++i) mpg123_format(h, rates[i], MPG123_MONO | MPG123_STEREO, MPG123_ENC_FLOAT_32);
    mpg123_open_feed(h);
    long rate = 0;
    int channels = 0, encoding = 0;
    std::vector<unsigned char> out(static_cast<size_t>(kBlock) * 2 * sizeof(float));
    size_t bytesOut = 0, done = 0;
    // Hands over the whole file with no room for output. The loop then only drains, so a request
    // for more input means that everything has been decoded.
    int result = mpg123_decode(h, reinterpret_cast<const unsigned char*>(bytes.data()), bytes.size(), nullptr, 0, &done);
    while (result != MPG123_ERR && result != MPG123_NEED_MORE) {
        result = mpg123_decode(h, nullptr, 0, out.data(), out.size(), &done);
        bytesOut += done;
    }
    mpg123_getformat(h, &rate, &channels, &encoding);
    mpg123_delete(h);
    if (rate == 0) throw std::runtime_error("mp3 does not open");
    // Bytes to seconds: 352,800 bytes of stereo float are 44,100 frames of 8 bytes, 1 s at 44,100
    // Hz.
    return static_cast<double>(bytesOut) / (sizeof(float) * channels) / rate;
}

}  // namespace

double DecodeBare(BareFormat format, const std::string& bytes, int moduleRate) {
    switch (format) {
        case BareFormat::Module: return decodeModule(bytes, moduleRate);
        case BareFormat::Ogg: return decodeOgg(bytes);
        case BareFormat::Mp3: return decodeMp3(bytes);
    }
    return 0;
}
