// byte_writer.h: appends little- and big-endian integers and fixed-width texts to a byte string.
// Internal to the module writer.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

struct ByteWriter {
    std::string bytes;

    void u8(int v) { bytes.push_back(static_cast<char>(v & 0xFF)); }
    void u16le(int v) { u8(v); u8(v >> 8); }
    void u32le(uint32_t v) { u16le(static_cast<int>(v & 0xFFFF)); u16le(static_cast<int>(v >> 16)); }
    void u16be(int v) { u8(v >> 8); u8(v); }
    // Exactly width bytes: the text cut or padded with pad.
    void text(std::string_view s, size_t width, char pad = '\0') {
        for (size_t i = 0; i < width; ++i) bytes.push_back(i < s.size() ? s[i] : pad);
    }
    void zeros(size_t n) { bytes.append(n, '\0'); }
    size_t size() const { return bytes.size(); }
};
