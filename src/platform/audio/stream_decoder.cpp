#include "platform/audio/stream_decoder.h"

#include <cstdint>

namespace {

uint8_t byteAt(const std::string& bytes, size_t i) { return static_cast<uint8_t>(bytes[i]); }

// An MPEG audio frame header: 11 sync bits, then a version, layer, bit rate and sample rate
// that are not reserved.
bool isFrameHeader(const std::string& bytes, size_t i) {
    if (i + 4 > bytes.size()) return false;
    uint8_t b1 = byteAt(bytes, i + 1), b2 = byteAt(bytes, i + 2);
    return byteAt(bytes, i) == 0xFF && (b1 & 0xE0) == 0xE0 && (b1 & 0x18) != 0x08 && (b1 & 0x06) != 0 &&
           (b2 & 0xF0) != 0xF0 && (b2 & 0x0C) != 0x0C;
}

// MPEG audio has no signature, and its decoder hunts through junk for anything that looks like a
// frame, so a module or a WAV file handed to it "plays" as noise. Only bytes whose first frame
// stands at the start, after ID3v2 tags and a little zero padding, count as MPEG audio.
bool startsLikeMpegAudio(const std::string& bytes) {
    size_t pos = 0;
    while (bytes.size() >= pos + 10 && bytes.compare(pos, 3, "ID3") == 0) {
        size_t size = 0;
        for (size_t i = 6; i < 10; ++i) size = (size << 7) | (byteAt(bytes, pos + i) & 0x7F);  // 7 bits a byte
        bool footer = byteAt(bytes, pos + 5) & 0x10;
        pos += 10 + size + (footer ? 10 : 0);
    }
    for (size_t padding = 0; pos < bytes.size() && bytes[pos] == '\0' && padding < 4096; ++padding) ++pos;
    return isFrameHeader(bytes, pos);
}

}  // namespace

std::unique_ptr<StreamDecoder> OpenStreamDecoder(std::string bytes, std::string* whyNot) {
    // Every Ogg stream starts with a page whose capture pattern is "OggS".
    if (bytes.compare(0, 4, "OggS") == 0) return OpenOggDecoder(std::move(bytes), whyNot);
    if (startsLikeMpegAudio(bytes)) return OpenMp3Decoder(std::move(bytes), whyNot);
    if (whyNot) *whyNot = "neither Ogg Vorbis nor MPEG audio";
    return nullptr;
}
