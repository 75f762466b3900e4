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
            const size_t comma = rest_.find(',');
            field = trim(rest_.substr(0, comma));
            if (comma == std::string_view::npos) done_ = true;
            else rest_ = rest_.substr(comma + 1);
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

std::string LineMisfit(const PluginDescription& d, std::string_view plugin, std::string_view args) {
    size_t required = 0;
    for (const PluginArgument& a : d.args) required += a.count == PluginArgument::Count::One;
    const bool repeated = !d.args.empty() && d.args.back().count == PluginArgument::Count::Repeated;
    const auto takes = [&] { return std::string(plugin) + " takes " + (d.args.empty() ? "no arguments" : ArgumentList(d)); };

    // One walk: the count, and the first field that does not fit. The count is said first: a
    // field left out moves every later one into the wrong place, so the types would only say
    // where the line went wrong, not why.
    size_t given = 0;
    bool textTaken = false, empty = false;
    const PluginArgument* wrongArgument = nullptr;
    std::string_view wrongField;
    Fields fields(args, d.blanksSeparate);
    std::string_view field;
    while (fields.next(field, empty)) {
        const PluginArgument* a = argumentAt(d, given);
        if (a && a->type == PluginArgument::Type::Text) {
            textTaken = true;
            ++given;
            break;
        }
        if (!d.keywords.empty() && isKeyword(d, field)) continue;
        ++given;
        if (a && !wrongArgument && !fieldFits(*a, field)) wrongArgument = a, wrongField = field;
    }
    if (empty) return std::string(plugin) + " reads no empty argument between commas (" + takes() + ")";
    if (given < required) return takes() + ": " + std::to_string(given) + " of " + std::to_string(required) + " given";
    if (!repeated && !textTaken && given > d.args.size()) {
        const bool exact = required == d.args.size();
        return takes() + ": " + std::to_string(given) + (exact ? " given, " + std::to_string(required) + " expected"
                                                                : " given, at most " + std::to_string(d.args.size()));
    }
    return wrongArgument ? fieldMisfit(d, plugin, *wrongArgument, wrongField) : std::string();
}
