#include "common/demo_file_error.h"

#include <cstdio>

std::string quoteFoundText(std::string_view found) {
    constexpr size_t kMaxShown = 40;
    return EscapedBytes(found.substr(0, kMaxShown));
}

std::string EscapedBytes(std::string_view bytes) {
    std::string out;
    out.reserve(bytes.size());
    for (unsigned char c : bytes) {
        if (c >= 0x20 && c < 0x7f) {
            out += static_cast<char>(c);
        } else {
            char hex[8];
            std::snprintf(hex, sizeof hex, "\\x%02X", c);
            out += hex;
        }
    }
    return out;
}

DemoFileError::DemoFileError(std::string path, int line, std::string expected, std::string_view found)
    : std::runtime_error(path + ":" + std::to_string(line) + ": " + expected + ", found '" +
                         quoteFoundText(found) + "'"),
      path_(std::move(path)),
      line_(line) {}

DemoFileError::DemoFileError(std::string path, std::string reason)
    : std::runtime_error(path + ": " + reason), path_(std::move(path)) {}
