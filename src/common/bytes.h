// bytes.h: two small byte routines the demo reader and the music player share.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

// True exactly when the value is 1; 0 and 2..255 are false.
inline bool IntToBool(uint8_t value) { return value == 1; }

// 'a'..'z' become 'A'..'Z'; every other byte, those from 0x80 up included, is kept.
inline std::string UpcaseAscii(std::string_view s) {
    std::string out(s);
    for (char& c : out)
        if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 0x20);
    return out;
}
