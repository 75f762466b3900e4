/*
 * Scans a text for the first delimiter byte and copies out the part on one side of it. An unusable
 * delimiter becomes -1, which no unsigned byte equals, so TextBefore runs to the end and TextAfter
 * finds nothing.
 */
#include "common/text_split.h"

#include <cstring>

namespace {
// The delimiter byte, or -1 when the delimiter text is not exactly one character long.
int delimiterByte(const char* delimiter) {
    if (!delimiter || std::strlen(delimiter) != 1) return -1;
    return static_cast<unsigned char>(delimiter[0]);
}
}  // namespace

std::string TextBefore(bool SkipFirst, const char* delimiter, std::string_view text) {
    const int d = delimiterByte(delimiter);
    const size_t from = SkipFirst ? 1 : 0;
    if (from >= text.size()) return {};
    size_t end = from;
    while (end < text.size() && static_cast<unsigned char>(text[end]) != d) ++end;
    return std::string(text.substr(from, end - from));
}

std::string TextAfter(const char* delimiter, std::string_view text, bool DropLast) {
    const int d = delimiterByte(delimiter);
    // Cut before the search, so a delimiter in last place is not found: "cube " gives an empty
    // result.
    if (DropLast && !text.empty()) text.remove_suffix(1);
    for (size_t i = 0; i < text.size(); ++i)
        if (static_cast<unsigned char>(text[i]) == d) return std::string(text.substr(i + 1));
    return {};
}

// "a.b.c" gives ".b.c".
std::string ExtractExt(std::string_view fileName) { return "." + TextAfter(".", fileName, false); }
