// binary_bytes.h: bounded reads of numbers and texts from a byte span, for the binary header
// readers. Internal to the platform layer.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>

#include "platform/modules/binary_header.h"

namespace binary_bytes {
// Reads at an offset the file gives; every read says whether the bytes were there.
class Bytes {
public:
    Bytes(std::span<const uint8_t> bytes, bool bigEndian = false) : bytes_(bytes), big_(bigEndian) {}

    bool has(uint64_t offset, uint64_t length) const {
        return offset <= bytes_.size() && length <= bytes_.size() - offset;
    }
    std::optional<uint64_t> number(uint64_t offset, int width) const {
        if (!has(offset, static_cast<uint64_t>(width))) return std::nullopt;
        uint64_t value = 0;
        for (int i = 0; i < width; ++i) {
            const uint64_t byte = bytes_[static_cast<size_t>(offset) + static_cast<size_t>(big_ ? i : width - 1 - i)];
            value = value << 8 | byte;
        }
        return value;
    }
    std::optional<uint64_t> u16(uint64_t offset) const { return number(offset, 2); }
    std::optional<uint64_t> u32(uint64_t offset) const { return number(offset, 4); }
    std::optional<uint64_t> u64(uint64_t offset) const { return number(offset, 8); }
    // A NUL-terminated text of at most maxLength bytes; nullopt when it has no end in range.
    std::optional<std::string> text(uint64_t offset, size_t maxLength = 4096) const {
        if (offset >= bytes_.size()) return std::nullopt;
        const size_t from = static_cast<size_t>(offset);
        for (size_t i = from; i < bytes_.size() && i - from <= maxLength; ++i)
            if (bytes_[i] == 0) return std::string(reinterpret_cast<const char*>(bytes_.data()) + from, i - from);
        return std::nullopt;
    }
    uint64_t size() const { return bytes_.size(); }

private:
    std::span<const uint8_t> bytes_;
    bool big_;
};

// The two formats' readers, each called once the magic bytes are seen.
void readElf(std::span<const uint8_t> bytes, BinaryHeader& header);
void readPe(std::span<const uint8_t> bytes, BinaryHeader& header);

// Limits on what the counts a file gives may make the readers walk.
constexpr uint64_t kMaxTableEntries = 1 << 16;
constexpr size_t kMaxNames = 1 << 16;
}  // namespace binary_bytes
