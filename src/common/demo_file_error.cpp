/*
 * Words the errors about demo files: the place, what was expected and what was found, with
 * unprintable bytes escaped. Both public forms work out the place, then delegate to the Placed
 * constructor, which joins it to the detail.
 */
#include "common/demo_file_error.h"

#include <cstdio>

std::string quoteFoundText(std::string_view found) {
    // Cut before escaping, so 40 bytes may show as up to 160 characters.
    constexpr size_t kMaxShown = 40;
    return EscapedBytes(found.substr(0, kMaxShown));
}

std::string EscapedBytes(std::string_view bytes) {
    std::string out;
    out.reserve(bytes.size());
    // Unsigned, so byte 0xE9 prints as \xE9 and is not sign-extended.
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

std::string DemoFilePlace(const DemoLinePlace& place, const std::string& path, int32_t line) {
    if (place) return place(line);
    return line > 0 ? path + ":" + std::to_string(line) : path;
}

// The base is built before the members, so detail is read before it is moved.
DemoFileError::DemoFileError(Placed, std::string path, int line, std::string detail, const std::string& where)
    : std::runtime_error(where + ": " + detail),
      path_(std::move(path)),
      line_(line),
      detail_(std::move(detail)) {}

DemoFileError::DemoFileError(std::string path, int line, std::string expected, std::string_view found,
                             const DemoLinePlace& place)
    : DemoFileError(Placed{}, path, line, expected + ", found '" + quoteFoundText(found) + "'",
                    place ? place(line) : path + ":" + std::to_string(line)) {}

DemoFileError::DemoFileError(std::string path, std::string reason, const DemoLinePlace& place)
    : DemoFileError(Placed{}, path, 0, std::move(reason), place ? place(0) : path) {}
