// The reader of a plug-in's description text (docs/plugins.md has the grammar).
#include <cstdlib>
#include <string>

#include "plugins/description/plugin_description.h"

namespace {
std::string_view trim(std::string_view s) {
    while (!s.empty() && (s.front() == ' ' || s.front() == '\t' || s.front() == '\r')) s.remove_prefix(1);
    while (!s.empty() && (s.back() == ' ' || s.back() == '\t' || s.back() == '\r')) s.remove_suffix(1);
    return s;
}

bool isWordStart(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '_'; }
bool isWordByte(char c) { return isWordStart(c) || (c >= '0' && c <= '9'); }
bool isTrackByte(char c) { return isWordByte(c) || c == '.' || c == '-' || c == '*'; }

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
        if (!each(trim(list.substr(0, comma)))) return false;
        if (comma == std::string_view::npos) return true;
        list = list.substr(comma + 1);
    }
}

class Reader {
public:
    Reader(PluginDescription& out, std::string* why) : out_(out), why_(why) {}

    bool line(std::string_view text, int number) {
        line_ = number;
        text = trim(text);
        if (text.empty() || text.front() == '#') return true;
        const size_t colon = text.find(':');
        if (colon == std::string_view::npos) return fail("expected 'key: value'", text);
        const std::string_view key = trim(text.substr(0, colon)), value = trim(text.substr(colon + 1));
        if (key == "args") return once(seenArgs_, key) && eachPart(value, [&](std::string_view a) { return arg(a); }) && argsFollowRules();
        if (key == "separators") {
            if (!once(seenSeparators_, key)) return false;
            if (value == "commas") out_.blanksSeparate = false;
            else if (value == "blanks-or-commas") out_.blanksSeparate = true;
            else return fail("expected 'commas' or 'blanks-or-commas'", value);
            return true;
        }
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
        return fail("expected 'args', 'separators', 'keywords' or 'tracks'", key);
    }

private:
    bool fail(std::string_view expected, std::string_view found) {
        if (why_) *why_ = "line " + std::to_string(line_) + ": " + std::string(expected) + ", found '" + std::string(found) + "'";
        return false;
    }

    bool once(bool& seen, std::string_view key) {
        if (seen) return fail("each key once", key);
        seen = true;
        return true;
    }

    bool bound(std::string_view s, std::optional<double>& out, std::string_view whole) {
        s = trim(s);
        if (s.empty()) return true;
        const std::string copy(s);
        char* end = nullptr;
        const double v = std::strtod(copy.c_str(), &end);
        if (end == copy.c_str() || *end != '\0') return fail("expected a number as a bound", whole);
        out = v;
        return true;
    }

    // name:type[range]=default?  (range, default and the ? or * after each optional)
    bool arg(std::string_view spec) {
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
            if (range.size() < 4 || dots == std::string_view::npos || (range.back() != ']' && range.back() != ')'))
                return fail("expected a range '[low..high]' (either bound may be left out, '(' or ')' excludes it)", whole);
            a.lowOpen = range.front() == '(';
            a.highOpen = range.back() == ')';
            if (!bound(range.substr(1, dots - 1), a.low, whole) ||
                !bound(range.substr(dots + 2, range.size() - dots - 3), a.high, whole))
                return false;
            if (a.low && a.high && *a.low > *a.high) return fail("a low bound not above the high one", whole);
        }
        out_.args.push_back(std::move(a));
        return true;
    }

    // Optional parts after the required ones, a repeated one last, the text last.
    bool argsFollowRules() {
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
};
}  // namespace

bool ParsePluginDescription(std::string_view text, PluginDescription& out, std::string* why) {
    out = PluginDescription{};
    Reader reader(out, why);
    int number = 1;
    for (;;) {
        const size_t end = text.find('\n');
        if (!reader.line(text.substr(0, end), number)) {
            out = PluginDescription{};
            return false;
        }
        if (end == std::string_view::npos) return true;
        text = text.substr(end + 1);
        ++number;
    }
}

namespace {
// '*' matches any run of bytes, the empty one too.
bool matches(std::string_view pattern, std::string_view name) {
    if (pattern.empty()) return name.empty();
    if (pattern.front() == '*') {
        for (size_t skip = 0; skip <= name.size(); ++skip)
            if (matches(pattern.substr(1), name.substr(skip))) return true;
        return false;
    }
    return !name.empty() && pattern.front() == name.front() && matches(pattern.substr(1), name.substr(1));
}
}  // namespace

bool ReadsTrack(const PluginDescription& d, std::string_view name) {
    for (const std::string& pattern : d.tracks)
        if (matches(pattern, name)) return true;
    return false;
}
