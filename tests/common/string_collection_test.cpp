/*
 * Checks a list of strings that refuses empty ones, can refuse duplicates, and is filled by Add or
 * from a counted section of a text file. Throughout, Items() holds one more entry than Count(), an
 * empty spare at the end, and this must survive adding, loading, clearing and moving. The tests
 * also compare IndexOf and the version number across copies, moves and refills, where stale
 * answers would show. Two small byte helpers are tested at the end.
 */
#include "common/string_collection.h"

#include <gtest/gtest.h>

#include "common/bytes.h"
#include "common/text_file.h"
#include "tests/support/fixtures/temp_dir.h"

namespace {

// The strings without the spare. The two iterators come from separate Items() calls, so this
// relies on both calls giving access to the same container, not to copies.
std::vector<std::string> stored(const TStringCollection& c) {
    return {c.Items().begin(), c.Items().begin() + c.Count()};
}

TEST(StringCollection, NewCollectionHoldsOnlyTheEmptySpare) {
    TStringCollection c;
    EXPECT_EQ(c.Count(), 0);
    ASSERT_EQ(c.Items().size(), 1u);
    EXPECT_EQ(c.Items()[0], "");
    EXPECT_FALSE(c.checkIfExsists);
}

// A refused string leaves no trace: neither the count nor the spare changes.
TEST(StringCollection, RefusesTheEmptyString) {
    TStringCollection c;
    EXPECT_FALSE(c.Add(""));
    EXPECT_EQ(c.Count(), 0);
    EXPECT_EQ(c.Items().size(), 1u);
}

TEST(StringCollection, DuplicatesAreRefusedOnlyWhenAskedAndCaseCounts) {
    TStringCollection unique;
    unique.checkIfExsists = true;
    EXPECT_TRUE(unique.Add("a"));
    EXPECT_FALSE(unique.Add("a"));
    EXPECT_TRUE(unique.Add("A"));
    EXPECT_EQ(stored(unique), (std::vector<std::string>{"a", "A"}));

    TStringCollection any;
    EXPECT_TRUE(any.Add("a"));
    EXPECT_TRUE(any.Add("a"));
    EXPECT_EQ(any.Count(), 2);
    // With duplicates stored, the lowest slot is the answer.
    EXPECT_EQ(any.IndexOf("a"), 0);
    EXPECT_EQ(any.IndexOf("b"), -1);
}

// Long collections answer IndexOf from an index; copies, moves and refills must never answer
// from an index of other strings.
TEST(StringCollection, LongCollectionsFindTheFirstSlotAfterCopiesMovesAndRefills) {
    // Makes count + 1 strings: for 40, a0 to a39 in slots 0 to 39 and a second a7 in slot 40.
    // Count must be above 7 for that last one to be a duplicate.
    auto numbered = [](const std::string& prefix, int count) {
        TStringCollection c;
        for (int i = 0; i < count; ++i) c.Add(prefix + std::to_string(i));
        c.Add(prefix + "7");  // a duplicate: the first slot is the answer
        return c;
    };
    TStringCollection a = numbered("a", 40);
    // Asked before any copy is taken, so an index built on demand already exists when the copies
    // are made.
    ASSERT_EQ(a.IndexOf("a7"), 7);
    EXPECT_EQ(a.IndexOf("a39"), 39);
    EXPECT_EQ(a.IndexOf("a40"), -1);

    TStringCollection copy = a;
    copy.Add("late");
    // The copy held 41 strings, so the new one lands in slot 41, and the original must not learn
    // of it.
    EXPECT_EQ(copy.IndexOf("late"), 41);
    EXPECT_EQ(a.IndexOf("late"), -1);

    TStringCollection assigned = numbered("b", 30);
    ASSERT_EQ(assigned.IndexOf("b20"), 20);
    assigned = a;
    // The lookup before the assignment succeeded, so an index kept from the old strings would
    // still answer 20 here.
    EXPECT_EQ(assigned.IndexOf("b20"), -1);
    EXPECT_EQ(assigned.IndexOf("a20"), 20);

    TStringCollection moved = numbered("c", 30);
    ASSERT_EQ(moved.IndexOf("c3"), 3);
    moved = std::move(copy);
    EXPECT_EQ(moved.IndexOf("c3"), -1);
    EXPECT_EQ(moved.IndexOf("late"), 41);

    // Refilled with fewer strings than before; a7 once stood in slot 7, which now holds d7.
    a.Clear();
    for (int i = 0; i < 20; ++i) a.Add("d" + std::to_string(i));
    EXPECT_EQ(a.IndexOf("a7"), -1);
    EXPECT_EQ(a.IndexOf("d19"), 19);
}

TEST(StringCollection, SwitchingTheFlagOnKeepsStoredDuplicates) {
    TStringCollection c;
    c.Add("x");
    c.Add("x");
    // The flag acts on later calls of Add only; it does not go back over what is stored.
    c.checkIfExsists = true;
    EXPECT_EQ(c.Count(), 2);
    EXPECT_FALSE(c.Add("x"));
}

TEST(StringCollection, ItemsAlwaysEndWithOneEmptySpare) {
    TStringCollection c;
    c.Add("one");
    c.Add("two");
    c.Add("three");
    ASSERT_EQ(c.Items().size(), 4u);
    EXPECT_EQ(c.Items()[3], "");
    EXPECT_EQ(stored(c), (std::vector<std::string>{"one", "two", "three"}));
}

TEST(StringCollection, ClearKeepsTheFlagAndStartsOverAtSlotZero) {
    TStringCollection c;
    c.checkIfExsists = true;
    c.Add("a");
    c.Add("b");
    c.Clear();
    EXPECT_EQ(c.Count(), 0);
    EXPECT_EQ(c.Items().size(), 1u);
    EXPECT_TRUE(c.checkIfExsists);
    // Accepted although the flag is on: the duplicate check must forget the cleared strings too.
    EXPECT_TRUE(c.Add("b"));
    EXPECT_EQ(c.Items()[0], "b");
}

// Whoever derives something from a collection relies on an unchanged version meaning unchanged
// strings, whichever collection it comes from.
TEST(StringCollection, TheVersionChangesExactlyWhenTheStringsDo) {
    TStringCollection c;
    c.checkIfExsists = true;
    const uint64_t fresh = c.version();
    TStringCollection other;
    other.Add("a");
    EXPECT_NE(other.version(), fresh);

    ASSERT_TRUE(c.Add("a"));
    const uint64_t withA = c.version();
    EXPECT_NE(withA, fresh);
    EXPECT_FALSE(c.Add("a"));
    EXPECT_FALSE(c.Add(""));
    EXPECT_EQ(c.version(), withA);  // refused: nothing changed

    TStringCollection copy = c;
    EXPECT_EQ(copy.version(), withA);  // the same strings
    copy.Add("b");
    EXPECT_NE(copy.version(), withA);
    EXPECT_EQ(c.version(), withA);

    TStringCollection moved = std::move(c);
    EXPECT_EQ(moved.version(), withA);
    EXPECT_EQ(stored(moved), std::vector<std::string>{"a"});
    // Reading c after the move is intended: a moved-from collection must be empty, keep its spare
    // and carry another version, or something derived from its old strings would still seem
    // current.
    EXPECT_NE(c.version(), withA);  // the source is emptied, and says so
    EXPECT_EQ(c.Count(), 0);
    EXPECT_EQ(c.Items().size(), 1u);

    moved.Clear();
    EXPECT_NE(moved.version(), withA);
    const uint64_t cleared = moved.version();
    // One string again, as under withA, so a version taken from the count alone would fail here.
    moved.Add("z");  // as many strings as before, other ones
    EXPECT_NE(moved.version(), withA);
    EXPECT_NE(moved.version(), cleared);
}

// A section is a count N, then N + 1 lines; the line after them belongs to the next reader.
struct SectionCase {
    const char* name;
    std::string text;
    std::vector<std::string> expected;
    const char* nextLine;
};

// googletest finds this by argument-dependent lookup, so it must stay in the namespace of
// SectionCase; it prints the name in place of the raw bytes.
void PrintTo(const SectionCase& c, std::ostream* out) { *out << c.name; }

class StringCollectionSection : public testing::TestWithParam<SectionCase> {};

TEST_P(StringCollectionSection, ReadsCountPlusOneLinesAndStopsThere) {
    const SectionCase& param = GetParam();
    TempWorkDir dir;
    writeFile("section.txt", param.text);
    TextFile file;
    file.open("section.txt");
    TStringCollection c;
    c.LoadFromText(file);
    EXPECT_EQ(stored(c), param.expected);
    ASSERT_EQ(c.Items().size(), static_cast<size_t>(c.Count()) + 1);
    EXPECT_EQ(c.Items().back(), "");
    // Shows where loading stopped: one line too many or too few would give another text here.
    EXPECT_EQ(file.readString(), param.nextLine);
}

// Builds the same texts as numberedStrings, which gives the expected result; the two wordings must
// change together.
std::string numberedLines(int count, const char* end) {
    std::string text;
    for (int i = 0; i < count; ++i) text += "a line of some length, number " + std::to_string(i) + "\n";
    return text + end;
}
std::vector<std::string> numberedStrings(int count) {
    std::vector<std::string> lines;
    for (int i = 0; i < count; ++i) lines.push_back("a line of some length, number " + std::to_string(i));
    return lines;
}

// An empty line counts as read but is not stored: with a count of 2, the lines x, empty and y use
// up all three reads and leave two strings. A count of -1 gives -1 + 1 = 0 lines. Blank lines are
// skipped only before the count.
INSTANTIATE_TEST_SUITE_P(
    Sections, StringCollectionSection,
    testing::Values(SectionCase{"zero_reads_one_line", "0\nonly\nnext\n", {"only"}, "next"},
                    SectionCase{"two_reads_three_lines", "2\na\nb\nc\nnext\n", {"a", "b", "c"}, "next"},
                    SectionCase{"negative_reads_none", "-1\nnext\n", {}, "next"},
                    SectionCase{"empty_line_adds_nothing", "2\nx\n\ny\nnext\n", {"x", "y"}, "next"},
                    SectionCase{"blank_lines_before_the_count", "\n\n1\np\nq\nnext\n", {"p", "q"}, "next"},
                    SectionCase{"file_ends_early", "3\na\n", {"a"}, ""},
                    SectionCase{"only_the_empty_line", "0\n\nnext\n", {}, "next"},
                    SectionCase{"the_last_line_alone_stored", "1\n\nlast\nnext\n", {"last"}, "next"},
                    SectionCase{"more_lines_than_set_aside", "39\n" + numberedLines(40, "next\n"),
                                numberedStrings(40), "next"},
                    // Room is guessed from the first line stored; lines longer than it grow it.
                    SectionCase{"short_line_then_long_ones", "2\nx\n" + std::string(500, 'y') + "\n" +
                                std::string(70, 'z') + "\nnext\n",
                                {"x", std::string(500, 'y'), std::string(70, 'z')}, "next"}),
    [](const testing::TestParamInfo<SectionCase>& p) { return p.param.name; });

// The strings share one block that grows as they come, and that Clear keeps for the next ones.
TEST(StringCollection, KeepsEveryStringWhateverTheLengthsAndAfterClear) {
    TStringCollection c;
    // The second round fills the collection after Clear, with other lengths in the same slots, so
    // leftovers of the first round would show.
    for (int round = 0; round < 2; ++round) {
        std::vector<std::string> expected = {std::string("a\0b", 3)};
        c.Add(expected[0]);
        for (int i = 1; i < 300; ++i) {
            // The remainder plus 1 gives lengths from 1 to 301, never 0, which Add would refuse.
            // As 37 and 301 share no factor, no length repeats within a round. For i = 1 it is 38
            // in the first round and 49 in the second.
            expected.emplace_back(static_cast<size_t>((i * 37 + round * 11) % 301 + 1), static_cast<char>('a' + i % 26));
            EXPECT_TRUE(c.Add(expected.back()));
        }
        // Compared only after all 300 are in, so an early string damaged by later growth is
        // caught.
        EXPECT_EQ(stored(c), expected);
        EXPECT_EQ(c.IndexOf(expected[150]), 150);
        c.Clear();
        EXPECT_EQ(c.Items().size(), 1u);
    }
}

TEST(StringCollection, LoadingAppendsAndHonoursTheDuplicateFlag) {
    TempWorkDir dir;
    // The count 2 covers three lines. The repeated name is read but refused, so with "first"
    // already there three strings are stored, and the spare makes four items.
    writeFile("section.txt", "2\nplugins/a long name.so\nplugins/a long name.so\nfade\n");
    TextFile file;
    file.open("section.txt");
    TStringCollection c;
    c.checkIfExsists = true;
    c.Add("first");
    c.LoadFromText(file);
    EXPECT_EQ(stored(c), (std::vector<std::string>{"first", "plugins/a long name.so", "fade"}));
    ASSERT_EQ(c.Items().size(), 4u);
    EXPECT_EQ(c.Items().back(), "");
}

// Unlike C's own conversion, where any value but 0 is true.
TEST(Bytes, IntToBoolIsTrueOnlyForOne) {
    EXPECT_TRUE(IntToBool(1));
    for (int v : {0, 2, 255}) EXPECT_FALSE(IntToBool(static_cast<uint8_t>(v))) << v;
}

TEST(Bytes, UpcaseAsciiChangesOnlyLowercaseLetters) {
    EXPECT_EQ(UpcaseAscii("a.ogg"), "A.OGG");
    EXPECT_EQ(UpcaseAscii("Mod2.xm"), "MOD2.XM");
    // Includes the neighbours of the letter ranges, ` and { around a to z, @ and [ around A to Z,
    // and bytes above 127, which are negative where char is signed.
    EXPECT_EQ(UpcaseAscii("09 !{}~`@[\xe4\xfc\x80"), "09 !{}~`@[\xe4\xfc\x80");
    EXPECT_EQ(UpcaseAscii(""), "");
}

}  // namespace
