// The reader of a plug-in's description text (docs/plugins.md has the grammar).
#include <cstdlib>
#include <string>
#include <vector>

#include "plugins/description/plugin_description.h"

namespace {
// Carriage returns count as blanks here because lines are cut at '\n' alone, so text with CRLF
// endings reads the same.
std::string_view trim(std::string_view s) {
    while (!s.empty() && (s.front() == ' ' || s.front() == '\t' || s.front() == '\r')) s.remove_prefix(1);
    while (!s.empty() && (s.back() == ' ' || s.back() == '\t' || s.back() == '\r')) s.remove_suffix(1);
    return s;
}

bool isWordStart(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '_'; }
bool isWordByte(char c) { return isWordStart(c) || (c >= '0' && c <= '9'); }
bool isTrackByte(char c) { return isWordByte(c) || c == '.' || c == '-' || c == '*'; }

// A dash is accepted only after the first character, and only where the caller allows it: keywords
// may hold one, argument names may not.
bool isWord(std::string_view s, bool dash) {
    if (s.empty() || !isWordStart(s.front())) return false;
    for (char c : s)
        if (!isWordByte(c) && !(dash && c == '-')) return false;
    return true;
}

// Splits at commas, trimming each part; an empty list is no part.
template <class Each>
bool eachPart(std::string_view list, Each each) {
    list = trim(list);
    if (list.empty()) return true;
    for (;;) {
        const size_t comma = list.find(',');
        // Without a comma left, substr takes the whole rest. A trailing comma still yields an
        // empty last part: "a," gives "a" and then "", which each of the callbacks below refuses.
        if (!each(trim(list.substr(0, comma)))) return false;
        if (comma == std::string_view::npos) return true;
        list = list.substr(comma + 1);
    }
}

// Reads a description line by line straight into out_. Every check that fails goes through fail,
// which writes the message and returns false, and the callers hand that false up, so the first
// fault ends the reading. Feed it all lines in order, then call fileLinesNameFiles. It keeps a
// reference and a pointer to the caller's objects, which must outlive it.
class Reader {
public:
    Reader(PluginDescription& out, std::string* why) : out_(out), why_(why) {}

    bool line(std::string_view text, int number) {
        line_ = number;
        text = trim(text);
        if (text.empty() || text.front() == '#') return true;
        // Only the first colon parts key from value, so the value may hold more of them: "args:
        // size:number" gives the key "args" and the value "size:number".
        const size_t colon = text.find(':');
        if (colon == std::string_view::npos) return fail("expected 'key: value'", text);
        const std::string_view key = trim(text.substr(0, colon)), value = trim(text.substr(colon + 1));
        // The order matters: a second args line is refused before it can add anything, and the
        // rules on order are checked only once the whole list has been read.
        if (key == "args") return once(seenArgs_, key) && eachPart(value, [&](std::string_view a) { return arg(a); }) && argsFollowRules();
        if (key == "separators") {
            if (!once(seenSeparators_, key)) return false;
            if (value == "commas") out_.blanksSeparate = false;
            else if (value == "blanks-or-commas") out_.blanksSeparate = true;
            else return fail("expected 'commas' or 'blanks-or-commas'", value);
            return true;
        }
        // Neither keywords nor tracks goes through once(), so several such lines add up to one
        // list.
        if (key == "keywords")
            return eachPart(value, [&](std::string_view w) {
                if (!isWord(w, true)) return fail("expected a keyword (letters, digits, '_', '-')", w);
                out_.keywords.emplace_back(w);
                return true;
            });
        if (key == "tracks")
            return eachPart(value, [&](std::string_view t) {
                if (t.empty()) return fail("expected a track name or pattern", t);
                for (char c : t)
                    if (!isTrackByte(c)) return fail("expected a track name or pattern (letters, digits, '_', '.', '-', '*')", t);
                out_.tracks.emplace_back(t);
                return true;
            });
        if (key == "file-lines") {
            // The second colon ends the argument's name and later ones belong to the form: "scene:
            // light: x y" gives "scene" and "light: x y".
            const size_t colon2 = value.find(':');
            const std::string_view arg = trim(value.substr(0, colon2));
            if (colon2 == std::string_view::npos || !isWord(arg, false))
                return fail("expected 'file-lines: ARG: LINE', ARG a file argument's name", value);
            const std::string_view form = trim(value.substr(colon2 + 1));
            if (form.empty()) return fail("expected a line after the argument's name", value);
            out_.fileLines.push_back({std::string(arg), std::string(form)});
            // Pushed together with the entry above, so that index i means the same entry in both
            // vectors.
            fileLineNumbers_.push_back(number);
            return true;
        }
        return fail("expected 'args', 'separators', 'keywords', 'tracks' or 'file-lines'", key);
    }

    // Once every line is read: each file-lines key names a file argument, wherever args stands.
    bool fileLinesNameFiles() {
        for (size_t i = 0; i < out_.fileLines.size(); ++i) {
            bool file = false;
            for (const PluginArgument& a : out_.args) file = file || (a.name == out_.fileLines[i].arg && a.type == PluginArgument::Type::File);
            if (file) continue;
            // By now line_ stands at the last line read, so it is set back to where this entry was
            // written for the message.
            line_ = fileLineNumbers_[i];
            return fail("expected the name of a file argument", out_.fileLines[i].arg);
        }
        return true;
    }

private:
    bool fail(std::string_view expected, std::string_view found) {
        // The found text on the message's one line: a control byte inside it (a lone carriage
        // return) is written as \xNN.
        std::string shown;
        for (const char c : found) {
            // Where char is signed, a byte from 0x80 up would be negative, pass the test below as
            // a control byte and index kHex out of bounds. As unsigned, 0x0D becomes \x0D and
            // UTF-8 text passes unchanged.
            const unsigned char byte = static_cast<unsigned char>(c);
            if (byte < 0x20 || byte == 0x7F) {
                static const char kHex[] = "0123456789ABCDEF";
                shown += "\\x";
                shown += kHex[byte >> 4];
                shown += kHex[byte & 0xF];
            } else {
                shown += c;
            }
        }
        if (why_) *why_ = "line " + std::to_string(line_) + ": " + std::string(expected) + ", found '" + shown + "'";
        return false;
    }

    bool once(bool& seen, std::string_view key) {
        if (seen) return fail("each key once", key);
        seen = true;
        return true;
    }

    bool bound(std::string_view s, std::optional<double>& out, std::string_view whole) {
        s = trim(s);
        // A bound left out is no fault: out stays unset, which leaves that side of the range open.
        if (s.empty()) return true;
        // strtod needs a terminated string, which a view into the middle of the text is not.
        const std::string copy(s);
        char* end = nullptr;
        const double v = std::strtod(copy.c_str(), &end);
        if (end == copy.c_str() || *end != '\0') return fail("expected a number as a bound", whole);
        out = v;
        return true;
    }

    // name:type[range]=default?  (range, default and the ? or * after each optional)
    bool arg(std::string_view spec) {
        // The parts are taken off from the outside in, until only the type is left.
        // "size:number[0..1]=0.5?" loses '?' (Optional), then the name "size", the default "0.5"
        // and the range "[0..1]", leaving "number". `whole` keeps the full text for the messages.
        PluginArgument a;
        const std::string_view whole = spec;
        if (!spec.empty() && (spec.back() == '?' || spec.back() == '*')) {
            a.count = spec.back() == '?' ? PluginArgument::Count::Optional : PluginArgument::Count::Repeated;
            spec.remove_suffix(1);
        }
        const size_t colon = spec.find(':');
        if (colon == std::string_view::npos) return fail("expected 'name:type'", whole);
        const std::string_view name = trim(spec.substr(0, colon));
        if (!isWord(name, false)) return fail("expected an argument name (letters, digits, '_')", whole);
        a.name = name;
        spec = spec.substr(colon + 1);
        // The default goes before the search for a bracket, so a bracket inside a default is not
        // taken for a range.
        if (const size_t eq = spec.find('='); eq != std::string_view::npos) {
            a.defaultValue = trim(spec.substr(eq + 1));
            if (a.defaultValue.empty()) return fail("expected a default after '='", whole);
            spec = spec.substr(0, eq);
        }
        std::string_view range;
        if (const size_t open = spec.find_first_of("[("); open != std::string_view::npos) {
            range = trim(spec.substr(open));
            spec = spec.substr(0, open);
        }
        const std::string_view type = trim(spec);
        if (type == "number") a.type = PluginArgument::Type::Number;
        else if (type == "integer") a.type = PluginArgument::Type::Integer;
        else if (type == "text") a.type = PluginArgument::Type::Text;
        else if (type == "file") a.type = PluginArgument::Type::File;
        else return fail("expected a type (number, integer, text, file)", type);
        if (!range.empty()) {
            if (a.type != PluginArgument::Type::Number && a.type != PluginArgument::Type::Integer)
                return fail("a range only after number or integer", whole);
            const size_t dots = range.find("..");
            // The shortest range is "[..]", four characters with both bounds left out.
            if (range.size() < 4 || dots == std::string_view::npos || (range.back() != ']' && range.back() != ')'))
                return fail("expected a range '[low..high]' (either bound may be left out, '(' or ')' excludes it)", whole);
            a.lowOpen = range.front() == '(';
            a.highOpen = range.back() == ')';
            // For "[0..1]" dots is 2 and the size 6, so low is one character from 1 and high is 6
            // - 2 - 3 = 1 character from 4. With a bracket at each end, neither length can fall
            // below zero.
            if (!bound(range.substr(1, dots - 1), a.low, whole) ||
                !bound(range.substr(dots + 2, range.size() - dots - 3), a.high, whole))
                return false;
            // Equal bounds pass, so "[3..3]" admits just the value 3.
            if (a.low && a.high && *a.low > *a.high) return fail("a low bound not above the high one", whole);
        }
        out_.args.push_back(std::move(a));
        return true;
    }

    // Optional parts after the required ones, a repeated one last, the text last.
    bool argsFollowRules() {
        // A line's fields are matched to arguments by position, so with "a, b?, c" nobody could
        // tell whether a second field meant b or c. Such a list is refused at c.
        bool optionalSeen = false;
        for (size_t i = 0; i < out_.args.size(); ++i) {
            const PluginArgument& a = out_.args[i];
            const bool last = i + 1 == out_.args.size();
            if (a.count == PluginArgument::Count::Repeated && !last) return fail("a repeated argument only last", a.name);
            if (a.type == PluginArgument::Type::Text && !last) return fail("a text argument only last (it takes the rest of the line)", a.name);
            if (a.type == PluginArgument::Type::Text && a.count == PluginArgument::Count::Repeated)
                return fail("a text argument that is not repeated (it takes the rest of the line)", a.name);
            if (a.count == PluginArgument::Count::One && optionalSeen) return fail("no required argument after an optional one", a.name);
            if (a.count != PluginArgument::Count::One) optionalSeen = true;
        }
        return true;
    }

    PluginDescription& out_;
    std::string* why_;
    int line_ = 0;
    bool seenArgs_ = false, seenSeparators_ = false;
    std::vector<int> fileLineNumbers_;  // where each of out_.fileLines was written
};
}  // namespace

// The result is all or nothing: out is emptied first, filled as lines are read, and emptied again
// on any failure, so a caller never sees half a description.
bool ParsePluginDescription(std::string_view text, PluginDescription& out, std::string* why) {
    out = PluginDescription{};
    Reader reader(out, why);
    int number = 1;
    for (;;) {
        const size_t end = text.find('\n');
        // The piece without a '\n' after it is the last one, and only then are the file-lines
        // names checked, since args may stand below them. Text that ends in '\n' gives an empty
        // last piece, which reads as a blank line.
        if (!reader.line(text.substr(0, end), number) || (end == std::string_view::npos && !reader.fileLinesNameFiles())) {
            out = PluginDescription{};
            return false;
        }
        if (end == std::string_view::npos) return true;
        text = text.substr(end + 1);
        ++number;
    }
}

namespace {
// '*' matches any run of bytes, the empty one too. Greedy with one step back to the last '*':
// time in proportion to the pattern's length times the name's, where trying every split for
// each '*' in turn took time exponential in the count of stars ("a*****...*b").
bool matches(std::string_view pattern, std::string_view name) {
    // star is where the last '*' stands and resume where the name goes on after the bytes it has
    // taken so far. For "a*c" against "abcc", the star first takes nothing, then "b", then "bc",
    // after which 'c' meets the final byte and both ends are reached.
    size_t p = 0, n = 0, star = std::string_view::npos, resume = 0;
    while (n < name.size()) {
        if (p < pattern.size() && pattern[p] == '*') {
            star = p++;
            resume = n;
        } else if (p < pattern.size() && pattern[p] == name[n]) {
            ++p;
            ++n;
        } else if (star != std::string_view::npos) {
            // A mismatch lets the last star take one more byte and tries the pattern after it
            // again.
            p = star + 1;
            n = ++resume;
        } else {
            return false;
        }
    }
    while (p < pattern.size() && pattern[p] == '*') ++p;
    // Stars left at the end match the empty run, so "cam*" accepts "cam"; any other byte left over
    // means the name was too short.
    return p == pattern.size();
}
}  // namespace

// A track name without a star matches only itself, and a description that lists no tracks gives
// false for every name.
bool ReadsTrack(const PluginDescription& d, std::string_view name) {
    for (const std::string& pattern : d.tracks)
        if (matches(pattern, name)) return true;
    return false;
}
