/*
 * Checks WrapText against a table of texts and widths with the exact lines expected back, where
 * the two blanks that open a continued line count towards the width.
 */
#include <gtest/gtest.h>

#include "programs/preview/text_wrap.h"

namespace {

TEST(TextWrap, BreaksAtBlanksIndentsWhatFollowsAndCutsOnlyWordsLongerThanALine) {
    using Lines = std::vector<std::string>;
    // At width 10, "one two three" would take 13 and "  three four" 12, so both break before their
    // last word.
    const struct {
        const char* text;
        size_t width;
        Lines lines;
    } rows[] = {
        {"", 10, {""}},
        {"fits", 10, {"fits"}},
        {"exactly 10", 10, {"exactly 10"}},
        {"one two three four", 10, {"one two", "  three", "  four"}},
        {"a:1: error: 'x' undeclared", 12, {"a:1: error:", "  'x'", "  undeclared"}},
        {"abcdefghijklmnop", 6, {"abcdef", "  ghij", "  klmn", "  op"}},  // no blank: cut at the room
        {"word    spaced", 6, {"word", "  spac", "  ed"}},                  // blanks at a break go
        {"end ", 3, {"end"}},
    };
    for (const auto& row : rows) EXPECT_EQ(WrapText(row.text, row.width), row.lines) << '"' << row.text << '"';
}

}  // namespace
