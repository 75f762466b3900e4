/*
 * Computes a case-blind edit distance row by row, giving up past a limit, and picks the candidate
 * with the smallest.
 */
#include "common/closest_name.h"

#include <algorithm>

namespace {
char lower(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }
}  // namespace

// Optimal string alignment distance: a swap of neighbours is one edit, as a typing slip is.
size_t NameDistance(std::string_view a, std::string_view b, size_t limit) {
    const size_t gap = a.size() > b.size() ? a.size() - b.size() : b.size() - a.size();
    if (gap > limit) return limit + 1;
    // Rows i-2, i-1 and i of the distance table; a swap looks back two rows.
    std::vector<size_t> before(b.size() + 1), row(b.size() + 1), next(b.size() + 1);
    for (size_t j = 0; j <= b.size(); ++j) row[j] = j;
    for (size_t i = 1; i <= a.size(); ++i) {
        next[0] = i;
        size_t best = next[0];
        for (size_t j = 1; j <= b.size(); ++j) {
            const bool same = lower(a[i - 1]) == lower(b[j - 1]);
            next[j] = std::min({row[j] + 1, next[j - 1] + 1, row[j - 1] + (same ? 0 : 1)});
            if (i > 1 && j > 1 && lower(a[i - 1]) == lower(b[j - 2]) && lower(a[i - 2]) == lower(b[j - 1]))
                next[j] = std::min(next[j], before[j - 2] + 1);
            best = std::min(best, next[j]);
        }
        // Later rows cannot drop back under the limit: even a swap from the row before costs one,
        // as does deleting down to this row.
        if (best > limit) return limit + 1;
        before.swap(row);
        row.swap(next);
    }
    return std::min(row[b.size()], limit + 1);
}

std::string ClosestName(std::string_view written, const std::vector<std::string>& candidates) {
    std::string closest;
    // One past NameDistance's default limit, so its "too far" result of 3 never wins.
    size_t fewest = 3;
    for (const std::string& c : candidates) {
        if (c == written) continue;
        const size_t d = NameDistance(written, c);
        // Four bytes allow one edit, five allow two; a case-only difference (0) passes at any
        // length.
        if (d > 0 && d * 2 >= written.size()) continue;  // "x" is one edit from every one-letter name
        if (d < fewest) fewest = d, closest = c;
    }
    return closest;
}
