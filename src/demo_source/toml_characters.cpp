/*
 * Masking and unmasking both walk the text one decoded character at a time and ask the same range
 * test, unparsable, so a range changed there changes both directions together. Masking runs on the
 * whole source before the parse, unmasking on each string taken out of it. The place counted on
 * the way serves only the refusal.
 */
#include "demo_source/toml_characters.h"

#include <cstdint>
#include <cstdio>

namespace {

constexpr char32_t kStandIns = 0xF0000;  // the start of the Supplementary Private Use Area-A

// The highest character here is U+FEFE, so adding kStandIns stays inside U+F0000-U+FFFFF: U+00E9
// becomes U+F00E9.
bool unparsable(char32_t c) {
    return (c >= 0xA1 && c <= 0x499) || (c >= 0x2C5E && c <= 0x2FFF) || (c >= 0x3001 && c <= 0x3057) ||
           (c >= 0xFB26 && c <= 0xFEFE);
}

void appendUtf8(std::string& out, char32_t c) {
    if (c < 0x80) {
        out += static_cast<char>(c);
    } else if (c < 0x800) {
        out += static_cast<char>(0xC0 | (c >> 6));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
        out += static_cast<char>(0xE0 | (c >> 12));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (c >> 18));
        out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    }
}

// The UTF-8 character at text[at]: its code point and byte count, or a count of 0 for bytes that
// are not one.
size_t decode(std::string_view text, size_t at, char32_t& c) {
    const auto byte = [&](size_t i) { return static_cast<uint8_t>(text[at + i]); };
    const uint8_t lead = byte(0);
    const size_t size = lead < 0x80 ? 1 : (lead >> 5) == 0x6 ? 2 : (lead >> 4) == 0xE ? 3 : (lead >> 3) == 0x1E ? 4 : 0;
    // Checked before the loop below reads the following bytes, which a character cut off at the
    // end does not have.
    if (size == 0 || at + size > text.size()) return 0;
    // The lead byte's payload bits, then six more from each following byte: 0xC3 0xA9 gives 0x03,
    // then (0x03 << 6) | 0x29 = 0xE9.
    c = size == 1 ? lead : size == 2 ? lead & 0x1F : size == 3 ? lead & 0x0F : lead & 0x07;
    for (size_t i = 1; i < size; ++i) {
        if ((byte(i) & 0xC0) != 0x80) return 0;
        c = (c << 6) | (byte(i) & 0x3F);
    }
    return size;
}

}  // namespace

bool MaskUnparsableCharacters(std::string_view text, std::string& masked, SourcePlace& at, std::string& problem) {
    masked.clear();
    masked.reserve(text.size() + text.size() / 4);
    SourcePlace place{1, 1};
    for (size_t i = 0; i < text.size();) {
        char32_t c = 0;
        const size_t size = decode(text, i, c);
        if (size == 0) {  // not UTF-8: the parser says so where it stands
            masked.append(text.substr(i));
            return true;
        }
        if (c >= kStandIns && c <= 0xFFFFF) {
            char name[16];
            std::snprintf(name, sizeof name, "U+%05X", static_cast<unsigned>(c));
            at = place;
            problem = "expected a character outside U+F0000-U+FFFFF (private use, which the reader keeps for its own), "
                      "found '" + std::string(text.substr(i, size)) + "' (" + name + ")";
            return false;
        }
        if (unparsable(c)) appendUtf8(masked, kStandIns + c);
        else masked.append(text.substr(i, size));
        // Only a line feed starts a new line; a carriage return or a tab takes one column like any
        // other character.
        if (c == U'\n') {
            ++place.line;
            place.column = 1;
        } else {
            ++place.column;
        }
        i += size;
    }
    return true;
}

std::string UnmaskCharacters(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (size_t i = 0; i < text.size();) {
        char32_t c = 0;
        const size_t size = decode(text, i, c);
        // The range test on the difference matters: U+F0041 would give "A", which is never masked,
        // so it stays as it is.
        if (size == 4 && c >= kStandIns && c <= 0xFFFFF && unparsable(c - kStandIns)) {
            appendUtf8(out, c - kStandIns);
            i += size;
        } else {
            const size_t copied = size == 0 ? 1 : size;
            out.append(text.substr(i, copied));
            i += copied;
        }
    }
    return out;
}
