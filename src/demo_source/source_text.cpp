/*
 * Converts texts and times between the form a source writes and the form a demo file holds.
 * SourceTextToBytes narrows UTF-8 to one byte a character, and BytesToSourceText goes back, adding
 * quotes and escapes. ParseSourceTime turns a time into hundredths of a second, and what
 * FormatSourceTime prints reads back to the same number. On bad input the two readers return false
 * with a message in `problem`, which they leave alone on success.
 */
#include "demo_source/source_text.h"

#include <cstdio>

#include "common/demo_file_error.h"

namespace {

// How a found text is shown in a problem: in double quotes, bytes outside printable ASCII
// escaped, so that the message stays one readable line.
std::string quoted(std::string_view text) { return "\"" + EscapedBytes(text) + "\""; }

// The next UTF-8 sequence of `s` from `at`, moving `at` past it; -1 for a malformed one.
int32_t nextCodePoint(std::string_view s, size_t& at) {
    const auto byte = [&](size_t i) { return static_cast<unsigned char>(s[i]); };
    const unsigned char lead = byte(at);
    // The lead byte's high bits give the length; 0 marks a byte that can't start a sequence. `at`
    // must be below the size on entry, and a malformed sequence moves it by one byte only.
    size_t length = lead < 0x80 ? 1 : (lead >> 5) == 0x6 ? 2 : (lead >> 4) == 0xE ? 3 : (lead >> 3) == 0x1E ? 4 : 0;
    if (length == 0 || at + length > s.size()) {
        ++at;
        return -1;
    }
    // Keeps the lead's payload bits: 5, 4 or 3 of them for lengths 2, 3 and 4. For C3 A9, 0xC3 &
    // 0x1F is 3, and 3 << 6 joined with 0x29 gives 0xE9.
    int32_t cp = length == 1 ? lead : lead & (0x3F >> (length - 1));
    for (size_t i = 1; i < length; ++i) {
        if ((byte(at + i) & 0xC0) != 0x80) {
            ++at;
            return -1;
        }
        cp = (cp << 6) | (byte(at + i) & 0x3F);
    }
    at += length;
    return cp;
}

bool isDigit(char c) { return c >= '0' && c <= '9'; }

// Digits as a number, leading zeros aside; false when more than `most` significant digits.
bool digitsValue(std::string_view digits, size_t most, int64_t& value) {
    while (digits.size() > 1 && digits.front() == '0') digits.remove_prefix(1);
    // Counted once the leading zeros are gone, so "0000000000014" passes with `most` at 12. With
    // the limits used here the sum below stays within 64 bits.
    if (digits.size() > most) return false;
    value = 0;
    for (char c : digits) value = value * 10 + (c - '0');
    return true;
}

const char* const kTimeExpected = "expected a time with its unit, such as \"14s\", \"1:02.5\", \"250ms\" or \"1400cs\"";

}  // namespace

// `bytes` is filled as the text is read, so after a failure it holds the characters before the
// refused one.
bool SourceTextToBytes(std::string_view utf8, std::string& bytes, std::string& problem) {
    bytes.clear();
    bytes.reserve(utf8.size());
    for (size_t at = 0; at < utf8.size();) {
        const size_t start = at;
        const int32_t cp = nextCodePoint(utf8, at);
        if (cp < 0) {
            problem = "expected a text in UTF-8, found the byte " + EscapedBytes(utf8.substr(start, 1));
            return false;
        }
        if (cp > 0xFF) {
            char code[16];
            std::snprintf(code, sizeof code, "U+%04X", static_cast<unsigned>(cp));
            problem = "expected characters from U+0000 to U+00FF, one byte each (write the byte 0xNN as \\u00NN), "
                      "found '" + std::string(utf8.substr(start, at - start)) + "' (" + code + ")";
            return false;
        }
        if (cp == '\n' || cp == '\r') {
            problem = std::string("expected a text on one line, found a ") +
                      (cp == '\n' ? "line feed (it would end the text's line in the demo file)"
                                  : "carriage return (the reader drops it from the line)");
            return false;
        }
        if (cp == 0x1A) {
            problem = "expected a text without the byte 0x1A, found it (it ends the demo file where it stands)";
            return false;
        }
        bytes += static_cast<char>(static_cast<unsigned char>(cp));
    }
    return true;
}

std::string BytesToSourceText(std::string_view bytes) {
    std::string out;
    out.reserve(bytes.size() + 2);
    out += '"';
    for (const unsigned char c : bytes) {
        if (c == '"' || c == '\\') {
            out += '\\';
            out += static_cast<char>(c);
        } else if (c == '\t') {
            out += "\\t";
        } else if (c < 0x20 || c == 0x7F || (c >= 0x80 && c <= 0xA0) || c == 0xAD) {
            // Besides control bytes this takes 0xA0, the no-break space, and 0xAD, the soft
            // hyphen, which could not be told by eye in the source.
            char escape[8];
            std::snprintf(escape, sizeof escape, "\\u%04X", c);
            out += escape;
        } else if (c < 0x80) {
            out += static_cast<char>(c);
        } else {  // U+00A1 to U+00FF in UTF-8
            out += static_cast<char>(0xC0 | (c >> 6));
            out += static_cast<char>(0x80 | (c & 0x3F));
        }
    }
    out += '"';
    return out;
}

bool ParseSourceTime(std::string_view text, int32_t& hundredths, std::string& problem) {
    const std::string found = ", found " + quoted(text);
    std::string_view rest = text;
    bool negative = false;
    if (!rest.empty() && (rest.front() == '-' || rest.front() == '+')) {
        negative = rest.front() == '-';
        rest.remove_prefix(1);
    }
    auto takeDigits = [&rest] {
        size_t n = 0;
        while (n < rest.size() && isDigit(rest[n])) ++n;
        const std::string_view digits = rest.substr(0, n);
        rest.remove_prefix(n);
        return digits;
    };
    const std::string_view whole = takeDigits();
    if (whole.empty()) {
        problem = kTimeExpected + found;
        return false;
    }
    std::string_view seconds;  // the seconds of "m:ss"
    const bool minutes = !rest.empty() && rest.front() == ':';
    if (minutes) {
        rest.remove_prefix(1);
        seconds = takeDigits();
        // With exactly two digits, a first digit of at most 5 keeps them at 59 or below; "1:5" and
        // "1:60" both fail.
        if (seconds.size() != 2 || seconds[0] > '5') {
            problem = "expected two digits of seconds from 00 to 59 after the minutes" + found;
            return false;
        }
    }
    std::string_view fraction;
    if (!rest.empty() && rest.front() == '.') {
        rest.remove_prefix(1);
        fraction = takeDigits();
        if (fraction.empty()) {
            problem = kTimeExpected + found;
            return false;
        }
    }
    // The unit: hundredths in one unit, and how many fraction digits it keeps whole.
    int64_t perUnit = 100;
    size_t places = 2;
    // A time with minutes takes no unit, so "1:02s" is refused. The defaults above fit it and "s"
    // alike, which is why the "s" branch is empty.
    if (minutes) {
        if (!rest.empty()) {
            problem = kTimeExpected + found;
            return false;
        }
    } else if (rest == "s") {
    } else if (rest == "cs") {
        perUnit = 1;
        places = 0;
    } else if (rest == "ms") {
        perUnit = 0;  // tenths of a hundredth: worked out below
        places = 0;
    } else {
        problem = kTimeExpected + found;
        return false;
    }
    while (!fraction.empty() && fraction.back() == '0') fraction.remove_suffix(1);
    const char* const notWhole = "expected a whole number of hundredths of a second";
    // Trailing zeros are already gone, so "1.500s" and "14.0cs" pass, while "1.505s" and "14.5cs"
    // do not.
    if (fraction.size() > places) {
        problem = notWhole + found;
        return false;
    }
    int64_t value = 0, part = 0;
    const std::string range = "expected a time from -21474836.48s to 21474836.47s (what the demo file holds)" + found;
    // Twelve digits leave room in 64 bits for the factors 60 and 100 below, and a longer number is
    // out of range whatever the unit.
    if (!digitsValue(whole, 12, value)) {
        problem = range;
        return false;
    }
    if (perUnit == 0) {  // milliseconds
        if (value % 10 != 0) {
            problem = notWhole + found;
            return false;
        }
        value /= 10;
    } else {
        if (minutes) {
            digitsValue(seconds, 2, part);
            value = value * 60 + part;
        }
        value *= perUnit;
        if (!fraction.empty()) {
            digitsValue(fraction, 2, part);
            // One digit counts tenths, two count hundredths: "1.5s" adds 50, "1.05s" adds 5. The
            // length has to decide, since digitsValue drops the leading zero. "1:02.5" comes to 62
            // * 100 + 50 = 6250.
            value += fraction.size() == 1 ? part * 10 : part;
        }
    }
    if (value > (negative ? int64_t{2147483648} : int64_t{2147483647})) {
        problem = range;
        return false;
    }
    hundredths = static_cast<int32_t>(negative ? -value : value);
    return true;
}

namespace {

// `value` counted in `perSecond` parts of a second (100 or 1000), as a source writes it: seconds
// below a minute, minutes and seconds from one on, the fraction without trailing zeros.
std::string formatTime(int64_t value, int64_t perSecond) {
    std::string out;
    if (value < 0) {
        out += '-';
        value = -value;
    }
    const int64_t whole = value / perSecond;
    int64_t part = value % perSecond;
    if (whole < 60) {
        out += std::to_string(whole);
    } else {
        char seconds[8];
        std::snprintf(seconds, sizeof seconds, ":%02d", static_cast<int>(whole % 60));
        out += std::to_string(whole / 60) + seconds;
    }
    if (part != 0) {
        int digits = perSecond == 1000 ? 3 : 2;
        // Each zero dropped at the end also narrows the width, so zeros in front survive: 50 of
        // 1000 parts becomes 5 at width 2, printed ".05". The loop ends because `part` is not 0.
        while (part % 10 == 0) {
            part /= 10;
            --digits;
        }
        char fraction[8];
        std::snprintf(fraction, sizeof fraction, ".%0*d", digits, static_cast<int>(part));
        out += fraction;
    }
    // ParseSourceTime refuses a unit after minutes, so only shorter times get the 's': 6250
    // hundredths print as "1:02.5".
    if (whole < 60) out += 's';
    return out;
}

}  // namespace

std::string FormatSourceTime(int32_t hundredths) { return formatTime(hundredths, 100); }

// ParseSourceTime refuses a result that needs three fraction digits, such as "1.234s" for 1234.
std::string FormatTrackTime(int32_t milliseconds) { return formatTime(milliseconds, 1000); }
