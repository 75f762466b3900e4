#include "common/text_split.h"

#include <gtest/gtest.h>

namespace {

struct SplitCase {
    bool skipFirst;
    bool dropLast;
    const char* delimiter;
    const char* text;
    const char* before;
    const char* after;
};

TEST(TextSplit, BeforeAndAfterTheFirstDelimiter) {
    const SplitCase cases[] = {
        {false, false, " ", "cube 1,2", "cube", "1,2"},
        {false, false, " ", "cube,0,1", "cube,0,1", ""},  // no delimiter
        {false, false, " ", " cube", "", "cube"},          // leading delimiter
        {false, false, " ", "a b c", "a", "b c"},          // later delimiters stay
        {false, false, " ", "cube ", "cube", ""},          // trailing delimiter
        {false, false, " ", "", "", ""},
        {true, false, ",", ",a,b", "a", "a,b"},            // the skipped comma is not examined
        {false, true, ",", "a,b,c", "a", "b,"},            // the last character is not scanned
        {true, true, ",", "x", "", ""},
        {false, false, ", ", "a, b", "a, b", ""},          // a two-character delimiter matches nothing
        {true, false, "", "abc", "bc", ""},                // so does an empty one
        {false, false, "\xe9", "caf\xe9 au", "caf", " au"},  // plain byte comparison
    };
    for (const SplitCase& c : cases) {
        SCOPED_TRACE(std::string("text '") + c.text + "' delimiter '" + c.delimiter + "'");
        EXPECT_EQ(TextBefore(c.skipFirst, c.delimiter, c.text), c.before);
        EXPECT_EQ(TextAfter(c.delimiter, c.text, c.dropLast), c.after);
    }
}

TEST(TextSplit, ExtractExtTakesEverythingAfterTheFirstPeriod) {
    const std::pair<const char*, const char*> cases[] = {
        {"music.ogg", ".ogg"},   {"music", "."},          {"a.b.ogg", ".b.ogg"},
        {"data.old/track.xm", ".old/track.xm"},           {"", "."},
        {"MUSIC.OGG", ".OGG"},   {".hidden", ".hidden"},
    };
    for (const auto& [name, ext] : cases) EXPECT_EQ(ExtractExt(name), ext) << name;
}

}  // namespace
