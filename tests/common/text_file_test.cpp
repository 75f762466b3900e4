/*
 * Checks how demo file text is read: first parseDemoInteger on bare strings, then TextFile on real
 * files in a temporary folder. Most of the reading tests build a Reader, which writes the bytes
 * under test to demo.file and opens it. Reads on one TextFile share a position and a line count,
 * so the order of the calls is part of each case. The last two tests put values and long lines
 * across the end of the read buffer, where a result must not change.
 */
#include "common/text_file.h"

#include <gtest/gtest.h>

#include "common/demo_file_error.h"
#include "tests/support/fixtures/temp_dir.h"

namespace {

TEST(DemoInteger, AcceptsDecimalAndHexadecimalForms) {
    // The smallest value is written -2147483647 - 1 because 2147483648 does not fit a 32-bit int,
    // so its negation would not be an int either.
    const std::pair<const char*, int32_t> cases[] = {
        {"0", 0},        {"+7", 7},       {"-3", -3},      {"007", 7},
        {"$10", 16},     {"0x10", 16},    {"0X1f", 31},    {"x10", 16},     {"X10", 16},
        {"-$10", -16},   {"+0x7FFFFFFF", 2147483647},      {"-$80000000", -2147483647 - 1},
        {"2147483647", 2147483647},       {"-2147483648", -2147483647 - 1},
        {"-0", 0},       {"123456789", 123456789},         {"-999999999", -999999999},
    };
    for (const auto& [text, expected] : cases) {
        // 99 is none of the expected values, so a parser that returns true without storing a
        // result fails here.
        int32_t value = 99;
        EXPECT_TRUE(parseDemoInteger(text, strlen(text), value)) << text;
        EXPECT_EQ(value, expected) << text;
    }
}

TEST(DemoInteger, RefusesEverythingElse) {
    // Hexadecimal is held to the signed range too: $FFFFFFFF is refused, not wrapped to -1. A sign
    // goes before the prefix, so -$10 is a number and $-1 is not.
    for (const char* text : {"", "12abc", "abc", "2147483648", "-2147483649", "$FFFFFFFF", "0x80000000",
                             "+", "-", "$", "0x", "x", "-$", "1.5", "1e3", "--1", "+-1", "$-1", "0x 1",
                             "99999999999999999999999999999999"}) {
        int32_t value = 0;
        EXPECT_FALSE(parseDemoInteger(text, strlen(text), value)) << text;
    }
}

struct Reader {
    // Declared before file, so the folder is there when the constructor body writes demo.file, and
    // it is destroyed after file.
    TempWorkDir dir;
    TextFile file;
    explicit Reader(std::string_view content) {
        writeFile("demo.file", content);
        file.open("demo.file");
    }
};

TEST(TextFile, StringsAreWholeLinesWithEitherLineEnd) {
    Reader r("  padded  \r\nplain\n\nlast");
    EXPECT_EQ(r.file.readString(), "  padded  ");
    EXPECT_EQ(r.file.readString(), "plain");
    EXPECT_EQ(r.file.readString(), "");
    // The last line has no line end and is still returned whole.
    EXPECT_EQ(r.file.readString(), "last");
    EXPECT_EQ(r.file.readString(), "");  // past the end: empty, not an error
    EXPECT_EQ(r.file.readInteger(), 0);
}

TEST(TextFile, LoneCarriageReturnsAreDroppedFromStrings) {
    Reader r("a\rb\r\rc\r\nnext\n");
    EXPECT_EQ(r.file.readString(), "abc");
    EXPECT_EQ(r.file.readString(), "next");
}

TEST(TextFile, IntegersSkipBlankLinesAndTheRestOfTheirLine) {
    Reader r("\n\n  2  extra words\n\t-5\r\n$1F comment\nname\n");
    EXPECT_EQ(r.file.readInteger(), 2);
    EXPECT_EQ(r.file.readInteger(), -5);
    EXPECT_EQ(r.file.readInteger(), 31);  // the token ends at the first byte up to 0x20 only
    // Reading the name next shows that the integer before it took " comment" and the line end with
    // it.
    EXPECT_EQ(r.file.readString(), "name");
}

TEST(TextFile, AnIntegerTokenIsCutToItsFirst32Bytes) {
    // 31 zeros and a 7, then more digits that are cut off: the value is 7.
    Reader r(std::string(31, '0') + "7" + "123456\n8\n");
    EXPECT_EQ(r.file.readInteger(), 7);
    // The cut digits 123456 go with the rest of their line; they are not left to be read as the
    // next integer.
    EXPECT_EQ(r.file.readInteger(), 8);
}

TEST(TextFile, ByteOneAEndsTheFileWhereverItStands) {
    Reader r("first\nsec\x1Aond\n3\n");
    EXPECT_EQ(r.file.readString(), "first");
    EXPECT_EQ(r.file.readString(), "sec");
    // The 3 stands after the 0x1A byte, so it is out of reach and the read gives 0, as at a real
    // end of file.
    EXPECT_EQ(r.file.readInteger(), 0);
    EXPECT_EQ(r.file.readString(), "");
}

TEST(TextFile, AMalformedIntegerNamesTheLineWhereItStands) {
    Reader r("title\n\n\n12abc\n");
    r.file.readString();
    try {
        r.file.readInteger();
        FAIL() << "no error";
    } catch (const DemoFileError& e) {
        EXPECT_STREQ(e.what(), "demo.file:4: expected an integer, found '12abc'");
        EXPECT_EQ(e.line(), 4);
    }
}

TEST(TextFile, ErrorTextsShowOddBytesEscapedAndCutTo40) {
    // The literal is split after \xff because b is a hexadecimal digit and would be taken into the
    // escape. A backslash in the text is not doubled.
    EXPECT_EQ(quoteFoundText("a\x01\xff" "b\\"), "a\\x01\\xFFb\\");
    EXPECT_EQ(quoteFoundText(std::string(50, 'q')), std::string(40, 'q'));
}

TEST(TextFile, AMissingFileOrADirectoryIsReportedAsWhatItIs) {
    TempWorkDir dir;
    TextFile file;
    try {
        file.open("data/demo.file");
        FAIL() << "no error";
    } catch (const DemoFileError& e) {
        EXPECT_STREQ(e.what(), "data/demo.file: No such file or directory");
    }
    // Writing a file below data/demo.file makes that name a directory, and the same TextFile that
    // failed before is then opened on it.
    writeFile("data/demo.file/inside", "");
    try {
        file.open("data/demo.file");
        FAIL() << "no error";
    } catch (const DemoFileError& e) {
        EXPECT_STREQ(e.what(), "data/demo.file: Is a directory");
    }
}

// The usual values are taken straight from the 64 KB read buffer when they lie wholly in it, and
// by the full rules otherwise: wherever the buffer ends, every value reads the same, as a string
// and as a view.
TEST(TextFile, ValuesReadTheSameWhereverTheReadBufferEnds) {
    const std::string values =
        "-123456789\r\n42\n7 words after\n\r\n\nplain text\nwith CR\r\n\rlone\n1234567890\n12\r";
    // The filler line is lead bytes long with its newline, so values starts at offset lead. At the
    // first lead the 64 KB mark falls 48 bytes into values, inside "with CR"; at the last it falls
    // just before the filler's newline.
    for (bool asView : {false, true})
        for (size_t lead = 64 * 1024 - 48; lead <= 64 * 1024 + 1; ++lead) {
            Reader r(std::string(lead - 1, 'f') + "\n" + values);
            auto text = [&] { return asView ? std::string(r.file.readStringView()) : r.file.readString(); };
            SCOPED_TRACE(testing::Message() << "lead " << lead << (asView ? ", as views" : ""));
            text();
            EXPECT_EQ(r.file.readInteger(), -123456789);
            EXPECT_EQ(r.file.lastIntegerText(), "-123456789");
            EXPECT_EQ(r.file.readInteger(), 42);
            EXPECT_EQ(r.file.readInteger(), 7);
            EXPECT_EQ(r.file.lastIntegerText(), "7");
            EXPECT_EQ(text(), "");
            EXPECT_EQ(text(), "");
            EXPECT_EQ(text(), "plain text");
            EXPECT_EQ(text(), "with CR");
            EXPECT_EQ(text(), "lone");  // a CR not before LF is dropped
            EXPECT_EQ(r.file.readInteger(), 1234567890);
            // The count is of the line to be read next: the filler and nine lines of values are
            // behind, so it is 11.
            EXPECT_EQ(r.file.line(), 11);
            EXPECT_EQ(r.file.readInteger(), 12);  // the last line, a CR and no LF
            EXPECT_TRUE(r.file.atEnd());
        }
}

TEST(TextFile, LongLinesCrossTheReadBuffer) {
    // At 200 KB, a line is more than three times the 64 KB buffer, so neither the string nor the
    // view can come from one filling.
    std::string big(200 * 1024, 'z');
    Reader r(big + "\r\n" + big + "\n7\n");
    EXPECT_EQ(r.file.readString(), big);
    EXPECT_EQ(r.file.readStringView(), big);
    EXPECT_EQ(r.file.readInteger(), 7);
    EXPECT_EQ(r.file.line(), 4);
}

}  // namespace
