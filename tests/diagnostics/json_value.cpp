/*
 * Turns JSON text into a tree of JsonValue by recursive descent, and reads that tree back by key
 * or index. ParseJson hands the text to a Parser, whose document() reads one value and then
 * insists that only whitespace remains. The parser's methods share a single offset that moves
 * forward as text is consumed, so an error can report where reading stopped. Errors leave as
 * std::runtime_error, and no partial tree is returned. Latin1Bytes is separate: it folds two-byte
 * UTF-8 sequences of a parsed string back into single bytes.
 */
#include "tests/diagnostics/json_value.h"

#include <cstdlib>

namespace {
class Parser {
public:
    explicit Parser(const std::string& text) : text_(text) {}

    JsonValue document() {
        JsonValue value = parse();
        skipSpace();
        if (at_ != text_.size()) fail("text after the document");
        return value;
    }

private:
    [[noreturn]] void fail(const std::string& what) const {
        throw std::runtime_error("JSON at offset " + std::to_string(at_) + ": " + what);
    }
    // Skips just the four whitespace characters JSON allows; isspace would also accept others,
    // such as a form feed.
    void skipSpace() {
        while (at_ < text_.size() && (text_[at_] == ' ' || text_[at_] == '\n' || text_[at_] == '\r' || text_[at_] == '\t')) ++at_;
    }
    // Consumes c if it is the next character after whitespace. On false the whitespace is still
    // consumed, but the character stays for the caller to try something else.
    bool take(char c) {
        skipSpace();
        if (at_ < text_.size() && text_[at_] == c) {
            ++at_;
            return true;
        }
        return false;
    }
    void expect(char c) {
        if (!take(c)) fail(std::string("expected '") + c + "'");
    }
    // The offset moves only on a full match, so the literals can be tried in turn. compare() cuts
    // the range at the end of the text, so a truncated "nul" is simply unequal; it would throw if
    // at_ were past the end, which parse() rules out first.
    bool word(const char* w) {
        const std::string s(w);
        if (text_.compare(at_, s.size(), s) != 0) return false;
        at_ += s.size();
        return true;
    }

    // Reads one value of whichever kind its first character announces, calling itself for members
    // and items. The default JsonValue is already null and false, so those two literals need
    // little or nothing set.
    JsonValue parse() {
        skipSpace();
        if (at_ >= text_.size()) fail("unexpected end");
        JsonValue v;
        const char c = text_[at_];
        if (c == '{') {
            ++at_;
            v.type = JsonValue::Type::Object;
            // An empty object is settled before the loop, because the loop demands a key each time
            // round; that also refuses a trailing comma, as in {"a":1,}.
            if (take('}')) return v;
            do {
                skipSpace();
                if (at_ >= text_.size() || text_[at_] != '"') fail("expected a key");
                const std::string key = str();
                expect(':');
                // Checked before either container changes, so keys and members hold the same
                // names, with no name twice in keys.
                if (v.members.count(key)) fail("repeated key " + key);
                v.keys.push_back(key);
                v.members[key] = parse();
            } while (take(','));
            expect('}');
        } else if (c == '[') {
            ++at_;
            v.type = JsonValue::Type::Array;
            if (take(']')) return v;
            do v.items.push_back(parse());
            while (take(','));
            expect(']');
        } else if (c == '"') {
            v.type = JsonValue::Type::String;
            v.string = str();
        } else if (word("null")) {
        } else if (word("true")) {
            v.type = JsonValue::Type::Bool;
            v.boolean = true;
        } else if (word("false")) {
            v.type = JsonValue::Type::Bool;
        } else {
            v.type = JsonValue::Type::Number;
            const size_t start = at_;
            if (text_[at_] == '-') ++at_;
            // Characters that start no other value end up here too: in [1,] the closing bracket is
            // reported as "expected a value".
            if (at_ >= text_.size() || !isdigit(static_cast<unsigned char>(text_[at_]))) fail("expected a value");
            // Tested after the sign is passed, so both 01 and -01 are refused, while 0 and 0.5 go
            // on.
            if (text_[at_] == '0' && at_ + 1 < text_.size() && isdigit(static_cast<unsigned char>(text_[at_ + 1]))) fail("leading zero");
            while (at_ < text_.size() && (isdigit(static_cast<unsigned char>(text_[at_])) || text_[at_] == '.' || text_[at_] == 'e' ||
                                          text_[at_] == 'E' || text_[at_] == '+' || text_[at_] == '-'))
                ++at_;
            v.number = std::strtod(text_.substr(start, at_ - start).c_str(), nullptr);
        }
        return v;
    }

    // Expects the offset on the opening quote, which both callers have checked, and leaves it just
    // past the closing one.
    std::string str() {
        ++at_;  // the opening quote
        std::string out;
        while (true) {
            if (at_ >= text_.size()) fail("unterminated string");
            // Unsigned, so that UTF-8 bytes from 0x80 up do not turn negative and fail the control
            // byte test below.
            const unsigned char c = static_cast<unsigned char>(text_[at_++]);
            if (c == '"') return out;
            if (c < 0x20) fail("control byte in a string");
            if (c != '\\') {
                out += static_cast<char>(c);
                continue;
            }
            if (at_ >= text_.size()) fail("unterminated escape");
            const char e = text_[at_++];
            switch (e) {
                case '"': out += '"'; break;
                case '\\': out += '\\'; break;
                case '/': out += '/'; break;
                case 'b': out += '\b'; break;
                case 'f': out += '\f'; break;
                case 'n': out += '\n'; break;
                case 'r': out += '\r'; break;
                case 't': out += '\t'; break;
                case 'u': {
                    if (at_ + 4 > text_.size()) fail("short \\u escape");
                    const unsigned long code = std::strtoul(text_.substr(at_, 4).c_str(), nullptr, 16);
                    at_ += 4;
                    if (code >= 0xD800 && code < 0xE000) fail("surrogates are not expected here");
                    if (code < 0x80) {
                        out += static_cast<char>(code);
                    } else if (code < 0x800) {
                        // Two-byte UTF-8: U+00E9 gives 0xC3 then 0xA9. The branch below makes
                        // three bytes, so U+20AC gives 0xE2 0x82 0xAC.
                        out += static_cast<char>(0xC0 | (code >> 6));
                        out += static_cast<char>(0x80 | (code & 0x3F));
                    } else {
                        out += static_cast<char>(0xE0 | (code >> 12));
                        out += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
                        out += static_cast<char>(0x80 | (code & 0x3F));
                    }
                    break;
                }
                default: fail("unknown escape");
            }
        }
    }

    // A reference, not a copy: the text must outlive the parser, as it does in ParseJson, where
    // the parser is a temporary.
    const std::string& text_;
    size_t at_ = 0;
};
}  // namespace

const JsonValue& JsonValue::operator[](const std::string& key) const {
    const auto found = members.find(key);
    // The test comes before found is dereferenced; a missing key throws instead of adding an empty
    // member as std::map's own operator[] would.
    if (type != Type::Object || found == members.end()) throw std::runtime_error("no member " + key);
    return found->second;
}

const JsonValue& JsonValue::operator[](size_t index) const {
    if (type != Type::Array || index >= items.size()) throw std::runtime_error("no item " + std::to_string(index));
    return items[index];
}

JsonValue ParseJson(const std::string& text) { return Parser(text).document(); }

std::string Latin1Bytes(const std::string& utf8) {
    std::string out;
    for (size_t i = 0; i < utf8.size(); ++i) {
        const unsigned char c = static_cast<unsigned char>(utf8[i]);
        if (c < 0x80) {
            out += static_cast<char>(c);
        } else if ((c == 0xC2 || c == 0xC3) && i + 1 < utf8.size()) {
            // The lead byte's low two bits become the top two of the result: 0xC3 0xA9 gives 0xC0
            // | 0x29, which is 0xE9. The ++i steps over the second byte.
            out += static_cast<char>(((c & 0x03) << 6) | (static_cast<unsigned char>(utf8[++i]) & 0x3F));
        } else {
            throw std::runtime_error("a code point above U+00FF");
        }
    }
    return out;
}
