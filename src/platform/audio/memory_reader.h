// memory_reader.h: a read position over bytes in memory, for decoders that read through callbacks.
// Internal to the audio layer.
#pragma once

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string>

struct MemoryReader {
    std::string bytes;
    int64_t pos = 0;

    size_t read(void* out, size_t size) {
        size_t n = static_cast<size_t>(std::min<int64_t>(static_cast<int64_t>(size), remaining()));
        std::memcpy(out, bytes.data() + pos, n);
        pos += static_cast<int64_t>(n);
        return n;
    }
    // fseek's rules; -1 for a position outside the bytes.
    int64_t seek(int64_t offset, int whence) {
        int64_t base = whence == SEEK_SET ? 0 : whence == SEEK_CUR ? pos : static_cast<int64_t>(bytes.size());
        int64_t target = base + offset;
        if (target < 0 || target > static_cast<int64_t>(bytes.size())) return -1;
        pos = target;
        return pos;
    }
    int64_t remaining() const { return static_cast<int64_t>(bytes.size()) - pos; }
};
