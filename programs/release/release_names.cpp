/*
 * Makes and checks file names for a release, converts line ends and folds case, each in plain
 * passes over bytes, without shared state or the locale.
 */
#include "programs/release/release_names.h"

namespace {
bool safe(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '.' || c == '_' || c == '-';
}
}  // namespace

bool isFileSafeName(std::string_view name) {
    if (name.empty() || name.size() > 100 || name[0] == '.' || name[0] == '-') return false;
    for (char c : name)
        if (!safe(c)) return false;
    return true;
}

std::string fileSafeName(std::string_view title) {
    std::string name;
    for (char c : title) {
        // A dot only after a letter or digit: "v1.2" stays, "../" is a separator like any other.
        const bool dot = c == '.';
        // "a..b" gives "a.-b": the first dot follows a letter and stays, the second follows a dot
        // and becomes '-'.
        if (safe(c) && (!dot || (!name.empty() && name.back() != '-' && name.back() != '.' && name.back() != '_'))) {
            name += c;
        } else if (!name.empty() && name.back() != '-') {
            name += '-';
        }
    }
    while (!name.empty() && (name.back() == '-' || name.back() == '.')) name.pop_back();
    while (!name.empty() && (name[0] == '.' || name[0] == '-')) name.erase(0, 1);
    // The cut can fall just after a '-' or '.', so the trimming of the end runs once more below.
    if (name.size() > 100) name.resize(100);
    while (!name.empty() && (name.back() == '-' || name.back() == '.')) name.pop_back();
    return name.empty() ? "demo" : name;
}

std::string withCrlf(std::string_view text) {
    std::string out;
    out.reserve(text.size() + text.size() / 32);
    for (size_t i = 0; i < text.size(); ++i) {
        // Looks back in the input, not in `out`, so a carriage return that is already there is not
        // doubled.
        if (text[i] == '\n' && (i == 0 || text[i - 1] != '\r')) out += '\r';
        out += text[i];
    }
    return out;
}

std::string asciiLower(std::string text) {
    for (char& c : text)
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    return text;
}
