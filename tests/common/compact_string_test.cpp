#include <gtest/gtest.h>

#include <string>
#include <utility>

#include "common/compact_string.h"

namespace {

// Inline up to 15 bytes, on the heap from 16: both sides of the edge, a NUL inside, and a long
// line of the kind a variable value can be.
const std::string kTexts[] = {"", "x", "speed", std::string("a\0b", 3), std::string(15, 'i'), std::string(16, 'h'),
                              std::string(300, 'L') + "end"};

TEST(CompactString, IsSixteenBytes) { EXPECT_EQ(sizeof(CompactString), 16u); }

TEST(CompactString, HoldsEveryTextThroughCopiesMovesAndAssignments) {
    for (const std::string& text : kTexts) {
        SCOPED_TRACE(text.size());
        CompactString made(text);
        EXPECT_EQ(made.view(), text);
        EXPECT_EQ(made.size(), text.size());
        EXPECT_EQ(made.empty(), text.empty());

        CompactString copy = made;
        EXPECT_EQ(copy, made);
        CompactString moved = std::move(copy);
        EXPECT_EQ(moved.str(), text);
        EXPECT_TRUE(copy.empty());  // a moved-from string is empty, and usable

        for (const std::string& before : kTexts) {  // every size over every other
            CompactString target(before);
            target = made;
            EXPECT_EQ(target.view(), text);
            CompactString movedInto(before);
            movedInto = CompactString(text);
            EXPECT_EQ(movedInto.view(), text);
        }
    }
}

TEST(CompactString, AssignsFromItsOwnText) {
    for (const std::string& text : kTexts) {
        CompactString s(text);
        s = s;  // the copy is made before anything is released
        EXPECT_EQ(s.view(), text);
        s = s.view().substr(s.size() / 2);
        EXPECT_EQ(s.view(), std::string_view(text).substr(text.size() / 2));
    }
}

TEST(CompactString, ComparesBytesNotCharacters) {
    const CompactString nul(std::string("a\0b", 3));
    EXPECT_EQ(nul, std::string("a\0b", 3));
    EXPECT_FALSE(nul == "a");  // a C string ends at its NUL; the bytes differ
    EXPECT_FALSE(CompactString("abc") == CompactString("abd"));
    EXPECT_FALSE(CompactString(std::string(16, 'h')) == std::string(17, 'h'));
}

}  // namespace
