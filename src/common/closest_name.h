// closest_name.h: the name an author most likely meant, for "did you mean" in messages.
//
//     ClosestName("plasma.wrap", {"plasma.warp", "glow"})   // "plasma.warp"
//
// A candidate counts when it differs from `written` by at most two edits (a byte put in, left
// out, changed, or two neighbours swapped), ignoring ASCII case, and fewer than half as many as
// `written` has bytes; the fewest edits win, the first of equals.
#pragma once

#include <string>
#include <string_view>
#include <vector>

// Edits between two names, ASCII case ignored; stops counting past `limit`.
size_t NameDistance(std::string_view a, std::string_view b, size_t limit = 2);
// The closest candidate within two edits, not `written` itself; empty when none is.
std::string ClosestName(std::string_view written, const std::vector<std::string>& candidates);
