// A script line's arguments held against its plug-in's description.
#include <algorithm>
#include <charconv>
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "common/closest_name.h"
#include "plugins/description/plugin_description.h"

namespace {
bool isBlank(char c) { return c == ' ' || c == '\t'; }

std::string_view trim(std::string_view s) {
    while (!s.empty() && isBlank(s.front())) s.remove_prefix(1);
    while (!s.empty() && isBlank(s.back())) s.remove_suffix(1);
    return s;
}

bool isTrackReference(std::string_view s) {
    if (s.size() < 2 || s.front() != '@') return false;
    for (char c : s.substr(1))
        if (!((c >= '0' && c <= '9') || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '_' || c == '.' || c == '-'))
            return false;
    return true;
}

std::string number(double v) {
    char text[32];
    std::snprintf(text, sizeof text, "%g", v);
    return text;
}

// The arguments one after another as the plug-in cuts them: at commas (blanks around an argument
// dropped), or also at blanks, where the first argument ends at the first blank or comma and an
// empty argument between two commas does not read.
class Fields {
public:
    Fields(std::string_view args, bool blanks) : rest_(args), blanks_(blanks) {
        if (trim(args).empty()) rest_ = {}, done_ = true;
    }

    // The next argument; false at the end or, with `empty` set, at an empty argument.
    bool next(std::string_view& field, bool& empty) {
        empty = false;
        if (done_) return false;
        if (!blanks_) {
            // Fields are a few bytes long: a loop here costs less than a call of memchr.
            const char* at = rest_.data();
            const char* const end = at + rest_.size();
            const char* comma = at;
            while (comma != end && *comma != ',') ++comma;
            field = trim(std::string_view(at, static_cast<size_t>(comma - at)));
            if (comma == end) done_ = true;
            else rest_ = std::string_view(comma + 1, static_cast<size_t>(end - comma - 1));
            return true;
        }
        // Blanks before a word are separators; a comma ends a field, which must hold a word.
        size_t at = 0;
        while (at < rest_.size() && isBlank(rest_[at])) ++at;
        if (at < rest_.size() && rest_[at] == ',' && !first_) {
            if (!afterWord_) return empty = true, false;
            afterWord_ = false;
            ++at;
            while (at < rest_.size() && isBlank(rest_[at])) ++at;
        }
        if (at == rest_.size()) {
            done_ = true;
            if (!afterWord_ && !first_) return empty = true, false;  // a comma that ends the line
            return false;
        }
        if (rest_[at] == ',') return empty = true, false;
        size_t end = at;
        while (end < rest_.size() && !isBlank(rest_[end]) && rest_[end] != ',') ++end;
        field = rest_.substr(at, end - at);
        rest_ = rest_.substr(end);
        afterWord_ = true;
        first_ = false;
        return true;
    }

private:
    std::string_view rest_;
    bool blanks_;
    bool done_ = false;
    bool first_ = true;
    bool afterWord_ = false;
};

bool readNumber(std::string_view s, bool whole, double& out) {
    if (s.empty() || s.size() > 64) return false;
    // The plain decimal numbers nearly every line holds, without a copy; whatever else strtod
    // (which the plug-ins read with) takes, "+1", "0x10", goes to it below.
    double fast = 0;
    const std::from_chars_result read = std::from_chars(s.data(), s.data() + s.size(), fast);
    if (read.ec == std::errc() && read.ptr == s.data() + s.size() && std::isfinite(fast)) {
        if (whole && fast != std::floor(fast)) return false;
        out = fast;
        return true;
    }
    char copy[72];
    s.copy(copy, s.size());
    copy[s.size()] = '\0';
    char* end = nullptr;
    errno = 0;
    const double v = std::strtod(copy, &end);
    if (end == copy || *end != '\0' || !std::isfinite(v)) return false;
    if (whole && v != std::floor(v)) return false;
    out = v;
    return true;
}

std::string expectedRange(const PluginArgument& a) {
    std::string low, high;
    if (a.low) low = (a.lowOpen ? "more than " : "at least ") + number(*a.low);
    if (a.high) high = (a.highOpen ? "less than " : "at most ") + number(*a.high);
    if (a.low && a.high && !a.lowOpen && !a.highOpen) return number(*a.low) + " to " + number(*a.high);
    return low.empty() ? high : high.empty() ? low : low + " and " + high;
}

bool inRange(const PluginArgument& a, double v) {
    if (a.low && (a.lowOpen ? v <= *a.low : v < *a.low)) return false;
    if (a.high && (a.highOpen ? v >= *a.high : v > *a.high)) return false;
    return true;
}

std::string keywordList(const PluginDescription& d) {
    std::string list;
    for (const std::string& k : d.keywords) list += (list.empty() ? "'" : ", '") + k + "'";
    return list;
}

const char* typeName(PluginArgument::Type t) {
    switch (t) {
    case PluginArgument::Type::Integer: return "a whole number";
    case PluginArgument::Type::Number: return "a number";
    default: return "a value";
    }
}
}  // namespace

std::string ArgumentList(const PluginDescription& d) {
    std::string list;
    for (const PluginArgument& a : d.args) {
        if (!list.empty()) list += ", ";
        list += a.count == PluginArgument::Count::Optional ? "[" + a.name + "]"
                : a.count == PluginArgument::Count::Repeated ? a.name + "..."
                                                             : a.name;
    }
    return list;
}

namespace {
bool isKeyword(const PluginDescription& d, std::string_view field) {
    for (const std::string& k : d.keywords)
        if (field == k) return true;
    return false;
}

// The argument a field stands for, counting fields that are no keyword; null past the last.
const PluginArgument* argumentAt(const PluginDescription& d, size_t n) {
    if (n < d.args.size()) return &d.args[n];
    return !d.args.empty() && d.args.back().count == PluginArgument::Count::Repeated ? &d.args.back() : nullptr;
}

// One field held against its argument; empty when it fits.
std::string fieldMisfit(const PluginDescription& d, std::string_view plugin, const PluginArgument& a, std::string_view field) {
    if (a.type == PluginArgument::Type::File)
        return field.empty() ? std::string(plugin) + "'s " + a.name + " is empty: it takes a file name" : std::string();
    if (isTrackReference(field)) return {};
    double v = 0;
    if (!readNumber(field, a.type == PluginArgument::Type::Integer, v)) {
        const std::string found = "'" + std::string(field) + "'";
        if (d.keywords.empty()) return std::string(plugin) + "'s " + a.name + " takes " + typeName(a.type) + " or @track, found " + found;
        std::string message = found + " is neither " + typeName(a.type) + " for " + a.name + " nor a keyword of " +
                              std::string(plugin) + " (" + keywordList(d) + ")";
        for (const std::string& k : d.keywords)
            if (NameDistance(field, k) <= 2) return message + ": did you mean '" + k + "'?";
        return message;
    }
    if (!inRange(a, v)) return std::string(plugin) + "'s " + a.name + " is " + std::string(field) + ", expected " + expectedRange(a);
    return {};
}
}  // namespace

std::string DescriptionForAuthors(std::string_view plugin, const PluginDescription& d) {
    std::string form(plugin);
    const char* separator = d.blanksSeparate ? " " : ",";
    for (size_t i = 0; i < d.args.size(); ++i) {
        const PluginArgument& a = d.args[i];
        form += i == 0 ? " " : separator;
        form += a.count == PluginArgument::Count::Optional ? "[" + a.name + "]"
                : a.count == PluginArgument::Count::Repeated ? "[" + a.name + "...]"
                                                             : a.name;
    }
    std::string text = form + "\n";
    size_t width = 0;
    for (const PluginArgument& a : d.args) width = std::max(width, a.name.size());
    for (const PluginArgument& a : d.args) {
        std::string row = "  " + a.name + std::string(width - a.name.size() + 2, ' ');
        switch (a.type) {
        case PluginArgument::Type::Number: row += "number or @track"; break;
        case PluginArgument::Type::Integer: row += "whole number or @track"; break;
        case PluginArgument::Type::File: row += "file name"; break;
        case PluginArgument::Type::Text: row += "text: the rest of the line, commas included"; break;
        }
        if (a.low || a.high) row += ", " + expectedRange(a);
        if (!a.defaultValue.empty()) row += ", " + a.defaultValue + " when left out";
        if (a.count == PluginArgument::Count::Optional) row += "; may be left out";
        if (a.count == PluginArgument::Count::Repeated) row += "; any number of them";
        text += row + "\n";
    }
    if (d.blanksSeparate) text += "  separated by blanks or commas\n";
    if (!d.keywords.empty()) text += "  keywords anywhere among them: " + keywordList(d) + "\n";
    if (!d.tracks.empty()) {
        text += "  reads the tracks";
        for (size_t i = 0; i < d.tracks.size(); ++i) text += (i ? ", '" : " '") + d.tracks[i] + "'";
        text += " by name\n";
    }
    // Grouped by the argument they belong to, in the order first written.
    for (size_t i = 0; i < d.fileLines.size(); ++i) {
        const std::string& arg = d.fileLines[i].arg;
        bool before = false;
        for (size_t j = 0; j < i; ++j) before = before || d.fileLines[j].arg == arg;
        if (before) continue;
        text += "  lines the " + arg + " file may hold:\n";
        for (const PluginFileLine& l : d.fileLines)
            if (l.arg == arg) text += "    " + l.line + "\n";
    }
    return text;
}

namespace {
// "-12", "0.5", "3.": a decimal number without an exponent, which is finite whatever its digits;
// `whole`: without a fraction. Most fields of most lines are such, and need no conversion unless
// a range is held against them.
bool isPlainDecimal(std::string_view s, bool whole) {
    size_t i = s.size() > 0 && (s[0] == '-' || s[0] == '+') ? 1 : 0;
    size_t digits = 0;
    while (i < s.size() && s[i] >= '0' && s[i] <= '9') ++i, ++digits;
    if (i < s.size() && s[i] == '.' && !whole) {
        ++i;
        while (i < s.size() && s[i] >= '0' && s[i] <= '9') ++i, ++digits;
    }
    return digits > 0 && i == s.size() && s.size() <= 64;
}

bool fieldFits(const PluginArgument& a, std::string_view field) {
    if (a.type == PluginArgument::Type::File) return !field.empty();
    const bool whole = a.type == PluginArgument::Type::Integer;
    if (!a.low && !a.high && isPlainDecimal(field, whole)) return true;
    if (isTrackReference(field)) return true;
    double v = 0;
    return readNumber(field, whole, v) && inRange(a, v);
}
}  // namespace

namespace {
bool isTrackByte(char c) {
    return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '_' || c == '.' || c == '-';
}

// The line nearly every demo is made of, in one pass over its bytes: fields cut at commas, each
// a plain decimal number or an @track for an argument that takes any number. True only where
// the walk below finds nothing; false leaves the line to it (a keyword, a range, text or a file,
// a field of any other form, too few or too many fields).
bool fitsAtAGlance(const PluginDescription& d, std::string_view args, size_t required) {
    if (d.blanksSeparate || !d.keywords.empty() || args.empty()) return false;
    const char* at = args.data();
    const char* const end = at + args.size();
    size_t given = 0;
    for (;;) {
        const PluginArgument* a = argumentAt(d, given);
        if (!a || a->low || a->high || (a->type != PluginArgument::Type::Number && a->type != PluginArgument::Type::Integer))
            return false;
        while (at != end && isBlank(*at)) ++at;
        const char* const start = at;
        if (at != end && (*at == '-' || *at == '+')) ++at;
        size_t digits = 0;
        while (at != end && *at >= '0' && *at <= '9') ++at, ++digits;
        if (at != end && *at == '.' && a->type == PluginArgument::Type::Number)
            for (++at; at != end && *at >= '0' && *at <= '9';) ++at, ++digits;
        if (digits == 0 || at - start > 64) {
            at = start;
            if (at == end || *at != '@') return false;
            const char* const name = ++at;
            while (at != end && isTrackByte(*at)) ++at;
            if (at == name) return false;
        }
        while (at != end && isBlank(*at)) ++at;
        ++given;
        if (at == end) return given >= required;
        if (*at != ',') return false;
        ++at;
    }
}
}  // namespace

namespace {
// What one walk over a line's fields finds: the count, and the first field that does not fit.
struct FieldWalk {
    size_t given = 0, required = 0;
    bool repeated = false, textTaken = false, empty = false;
    const PluginArgument* wrongArgument = nullptr;
    std::string_view wrongField;

    bool tooFew() const { return given < required; }
    bool tooMany(const PluginDescription& d) const { return !repeated && !textTaken && given > d.args.size(); }
    bool fits(const PluginDescription& d) const { return !empty && !tooFew() && !tooMany(d) && !wrongArgument; }
};

FieldWalk walkFields(const PluginDescription& d, std::string_view args, size_t required) {
    FieldWalk w;
    w.required = required;
    w.repeated = !d.args.empty() && d.args.back().count == PluginArgument::Count::Repeated;
    Fields fields(args, d.blanksSeparate);
    std::string_view field;
    while (fields.next(field, w.empty)) {
        const PluginArgument* a = argumentAt(d, w.given);
        if (a && a->type == PluginArgument::Type::Text) {
            w.textTaken = true;
            ++w.given;
            break;
        }
        if (!d.keywords.empty() && isKeyword(d, field)) continue;
        ++w.given;
        if (a && !w.wrongArgument && !fieldFits(*a, field)) w.wrongArgument = a, w.wrongField = field;
    }
    return w;
}

size_t requiredArguments(const PluginDescription& d) {
    size_t required = 0;
    for (const PluginArgument& a : d.args) required += a.count == PluginArgument::Count::One;
    return required;
}
}  // namespace

bool LineFits(const PluginDescription& d, std::string_view args) {
    const size_t required = requiredArguments(d);
    return fitsAtAGlance(d, args, required) || walkFields(d, args, required).fits(d);
}

std::string LineMisfit(const PluginDescription& d, std::string_view plugin, std::string_view args) {
    const size_t required = requiredArguments(d);
    if (fitsAtAGlance(d, args, required)) return {};
    const auto takes = [&] { return std::string(plugin) + " takes " + (d.args.empty() ? "no arguments" : ArgumentList(d)); };

    // The count is said first: a field left out moves every later one into the wrong place, so
    // the types would only say where the line went wrong, not why.
    const FieldWalk w = walkFields(d, args, required);
    if (w.empty) return std::string(plugin) + " reads no empty argument between commas (" + takes() + ")";
    if (w.tooFew()) return takes() + ": " + std::to_string(w.given) + " of " + std::to_string(required) + " given";
    if (w.tooMany(d)) {
        const bool exact = required == d.args.size();
        return takes() + ": " + std::to_string(w.given) + (exact ? " given, " + std::to_string(required) + " expected"
                                                                  : " given, at most " + std::to_string(d.args.size()));
    }
    return w.wrongArgument ? fieldMisfit(d, plugin, *w.wrongArgument, w.wrongField) : std::string();
}
