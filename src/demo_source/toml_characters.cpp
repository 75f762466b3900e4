#include "demo_source/toml_characters.h"

#include <cstdint>
#include <cstdio>

namespace {

bool unparsable(char32_t c) {
    return (c >= 0xA1 && c <= 0x499) || (c >= 0x2C5E && c <= 0x2FFF) || (c >= 0x3001 && c <= 0x3057) ||
           (c >= 0xFB26 && c <= 0xFEFE);
}

// "'é' (U+00E9)", as the reader names a character it refuses in a text.
std::string named(std::string_view bytes, char32_t c) {
    char name[16];
    std::snprintf(name, sizeof name, "U+%04X", static_cast<unsigned>(c));
    return "'" + std::string(bytes) + "' (" + name + ")";
}

// Walks the text a character at a time, keeping the place of the current one.
class Characters {
public:
    explicit Characters(std::string_view text) : text_(text) { decode(); }

    bool done() const { return at_ >= text_.size() || invalid_; }
    char32_t now() const { return now_; }
    std::string_view bytes() const { return text_.substr(at_, size_); }
    SourcePlace place() const { return place_; }
    // The next `n` bytes are these ASCII characters (never past the end).
    bool ahead(std::string_view s) const { return text_.substr(at_, s.size()) == s; }

    void next() {
        if (done()) return;
        if (now_ == U'\n') {
            ++place_.line;
            place_.column = 1;
        } else {
            ++place_.column;
        }
        at_ += size_;
        decode();
    }

private:
    void decode() {
        if (at_ >= text_.size()) return;
        const auto byte = [&](size_t i) { return static_cast<uint8_t>(text_[at_ + i]); };
        const uint8_t lead = byte(0);
        size_t size = lead < 0x80 ? 1 : (lead >> 5) == 0x6 ? 2 : (lead >> 4) == 0xE ? 3 : (lead >> 3) == 0x1E ? 4 : 0;
        if (size == 0 || at_ + size > text_.size()) {
            invalid_ = true;
            return;
        }
        char32_t c = size == 1 ? lead : size == 2 ? lead & 0x1F : size == 3 ? lead & 0x0F : lead & 0x07;
        for (size_t i = 1; i < size; ++i) {
            if ((byte(i) & 0xC0) != 0x80) {
                invalid_ = true;
                return;
            }
            c = (c << 6) | (byte(i) & 0x3F);
        }
        now_ = c;
        size_ = size;
    }

    std::string_view text_;
    size_t at_ = 0, size_ = 1;
    char32_t now_ = 0;
    bool invalid_ = false;
    SourcePlace place_{1, 1};
};

bool isBlank(char32_t c) { return c == U' ' || c == U'\t'; }

// What the parser skips after a line-ending backslash: its horizontal whitespace, which takes in
// Unicode's spaces beside the blanks, and line breaks.
bool skippedAfterLineEnd(char32_t c) {
    return isBlank(c) || c == U'\r' || c == U'\n' || c == 0xA0 || c == 0x1680 || c == 0x180E ||
           (c >= 0x2000 && c <= 0x200B) || c == 0x202F || c == 0x205F || c == 0x2060 || c == 0x3000 || c == 0xFEFF;
}

}  // namespace

bool FindUnparsableCharacter(std::string_view text, SourcePlace& at, std::string& problem) {
    Characters c(text);
    auto refuse = [&](const char* expected) {
        at = c.place();
        problem = std::string("expected ") + expected + ", found " + named(c.bytes(), c.now());
        return true;
    };
    const char* const kOutside = "TOML (outside texts and comments, only its own ASCII characters)";
    const char* const kEscape = "an escape such as \\n, \\t or \\u00E9 after the backslash";
    // Where a quote opens a text: a key or a value starts at the start of a line, after a blank,
    // or after '=', '[', '{', ',' or the '.' of a dotted key. Elsewhere (`7"é"`) the parser is
    // still reading a bare word, and tests every character that follows as it would outside.
    char32_t before = U'\n';
    while (!c.done()) {
        const char32_t now = c.now();
        const bool opens = before == U'\n' || isBlank(before) || before == U'\r' || before == U'=' || before == U'[' ||
                           before == U'{' || before == U',' || before == U'.';
        before = now;
        if (now == U'#') {
            while (!c.done() && c.now() != U'\n') c.next();
        } else if ((now == U'"' || now == U'\'') && opens) {
            const bool basic = now == U'"';
            const bool multiLine = c.ahead(basic ? "\"\"\"" : "'''");
            for (int skip = multiLine ? 3 : 1; skip > 0; --skip) c.next();
            while (!c.done()) {
                const char32_t inside = c.now();
                if (!multiLine && inside == U'\n') break;  // the parser's error
                if (inside == now && (!multiLine || c.ahead(basic ? "\"\"\"" : "'''"))) {
                    // Up to two more quotes belong to the text: """a"""" ends with a quote.
                    for (int skip = multiLine ? 3 : 1; skip > 0; --skip) c.next();
                    for (int extra = 0; multiLine && extra < 2 && !c.done() && c.now() == now; ++extra) c.next();
                    break;
                }
                if (basic && inside == U'\\') {
                    c.next();
                    if (c.done()) break;
                    if (multiLine && (isBlank(c.now()) || c.now() == U'\r' || c.now() == U'\n')) {
                        // A line-ending backslash: the blanks and line breaks after it are dropped.
                        while (!c.done() && skippedAfterLineEnd(c.now())) c.next();
                        if (!c.done() && unparsable(c.now()))
                            return refuse("a character after a line-ending backslash that the TOML reader takes "
                                          "(write it as an escape, such as \\u00E9)");
                        continue;
                    }
                    if (unparsable(c.now())) return refuse(kEscape);
                }
                c.next();
            }
            before = now;  // the closing quote: what follows a text is outside it
            continue;
        } else if (unparsable(now)) {
            return refuse(kOutside);
        }
        c.next();
    }
    return false;
}
