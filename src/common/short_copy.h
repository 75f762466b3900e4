// short_copy.h: the copy of a short text into the buffer a plug-in call is handed, made thousands
// of times a frame.
//
//     copyShort(buffer, text, size);  // as std::memcpy(buffer, text, size); the two must not overlap
//
// A memcpy of a size known only at run time is a call into the C runtime (on Windows through a
// DLL import, where Wine's copy is slow), which costs more than moving a few dozen bytes. This
// one is inline: fixed-size moves, the last one overlapping the one before it where the size is
// not a multiple, so no byte beyond either range is touched.
#pragma once

#include <cstddef>
#include <cstring>

inline void copyShort(char* to, const char* from, size_t size) {
    if (size >= 16) {
        for (size_t at = 0; at + 16 < size; at += 16) std::memcpy(to + at, from + at, 16);
        std::memcpy(to + size - 16, from + size - 16, 16);
    } else if (size >= 8) {
        std::memcpy(to, from, 8);
        std::memcpy(to + size - 8, from + size - 8, 8);
    } else if (size >= 4) {
        std::memcpy(to, from, 4);
        std::memcpy(to + size - 4, from + size - 4, 4);
    } else if (size > 0) {
        to[0] = from[0];
        to[size / 2] = from[size / 2];
        to[size - 1] = from[size - 1];
    }
}
