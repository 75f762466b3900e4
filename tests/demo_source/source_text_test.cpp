// The demo source's times and texts: what each written form reads as, and back.
#include <gtest/gtest.h>

#include "demo_source/demo_source.h"
#include "demo_source/source_text.h"
#include "vantor2_controllers.h"

namespace {

// One table for both readers of times: the demo source's (hundredths) and the controller
// tracks' (milliseconds), which take the same written forms.
constexpr int64_t kRefused = INT64_MIN;
// One row drives both tests below. `problem` belongs to the demo source's reader and `ms` to the
// controller track's, and neither follows from the other: "0.125s" is 12.5 hundredths, so the
// source refuses it, while a track reads it as 125 ms.
struct TimeRow {
    const char* written;
    // Rows with a problem carry 0 here, and the tests compare it for no such row.
    int32_t hundredths;  // when `problem` is empty
    const char* problem;
    // A track's limit is reached sooner than the source's: "21474836.47s" fits 32 bits as
    // hundredths (2147483647) but not as milliseconds (21474836470), so its row holds a source
    // value next to kRefused.
    int64_t ms;          // what a controller track reads, or kRefused
};

// Both ends of the range are here with the value one step past the upper one. "357913:56.47" is
// 357913 * 60 + 56.47 = 21474836.47 s, which is 2147483647 hundredths, the largest int32_t;
// "21474836.48s" is the first one too many. The lowest value is spelt -2147483647 - 1 because
// 2147483648 by itself does not fit an int.
const TimeRow kTimes[] = {
    {"14s", 1400, "", 14000},
    {"14.5s", 1450, "", 14500},
    {"0.01s", 1, "", 10},
    {"14.120s", 1412, "", 14120},
    {"0s", 0, "", 0},
    {"-0.5s", -50, "", -500},
    {"+2s", 200, "", 2000},
    {"1:02.5", 6250, "", 62500},
    {"0:59.99", 5999, "", 59990},
    {"90:00", 540000, "", 5400000},
    {"-1:00", -6000, "", -60000},
    {"250ms", 25, "", 250},
    {"1400cs", 1400, "", 14000},
    {"1400.0cs", 1400, "", 14000},
    {"007s", 700, "", 7000},
    {"21474836.47s", 2147483647, "", kRefused},
    {"-21474836.48s", -2147483647 - 1, "", kRefused},
    {"357913:56.47", 2147483647, "", kRefused},
    {"14", 0, "expected a time with its unit, such as \"14s\", \"1:02.5\", \"250ms\" or \"1400cs\", found \"14\"", kRefused},
    {"", 0, "expected a time with its unit, such as \"14s\", \"1:02.5\", \"250ms\" or \"1400cs\", found \"\"", kRefused},
    {"14 s", 0, "expected a time with its unit, such as \"14s\", \"1:02.5\", \"250ms\" or \"1400cs\", found \"14 s\"", kRefused},
    {"2m", 0, "expected a time with its unit, such as \"14s\", \"1:02.5\", \"250ms\" or \"1400cs\", found \"2m\"", kRefused},
    {"s", 0, "expected a time with its unit, such as \"14s\", \"1:02.5\", \"250ms\" or \"1400cs\", found \"s\"", kRefused},
    {"1.s", 0, "expected a time with its unit, such as \"14s\", \"1:02.5\", \"250ms\" or \"1400cs\", found \"1.s\"", kRefused},
    {"1:02s", 0, "expected a time with its unit, such as \"14s\", \"1:02.5\", \"250ms\" or \"1400cs\", found \"1:02s\"", kRefused},
    {"1:2.5", 0, "expected two digits of seconds from 00 to 59 after the minutes, found \"1:2.5\"", kRefused},
    {"1:60", 0, "expected two digits of seconds from 00 to 59 after the minutes, found \"1:60\"", kRefused},
    {"0.125s", 0, "expected a whole number of hundredths of a second, found \"0.125s\"", 125},
    {"5ms", 0, "expected a whole number of hundredths of a second, found \"5ms\"", 5},
    {"10.5cs", 0, "expected a whole number of hundredths of a second, found \"10.5cs\"", 105},
    {"2147483.647s", 0, "expected a whole number of hundredths of a second, found \"2147483.647s\"", 2147483647},
    {"-2147483.648s", 0, "expected a whole number of hundredths of a second, found \"-2147483.648s\"", INT32_MIN},
    {"2147483648ms", 0, "expected a whole number of hundredths of a second, found \"2147483648ms\"", kRefused},
    {"0.0005s", 0, "expected a whole number of hundredths of a second, found \"0.0005s\"", kRefused},
    {"1.5ms", 0, "expected a whole number of hundredths of a second, found \"1.5ms\"", kRefused},
    {"21474836.48s", 0,
     "expected a time from -21474836.48s to 21474836.47s (what the demo file holds), found \"21474836.48s\"", kRefused},
    {"99999999999999s", 0,
     "expected a time from -21474836.48s to 21474836.47s (what the demo file holds), found \"99999999999999s\"", kRefused},
};

TEST(SourceTime, ReadsEveryWrittenForm) {
    for (const TimeRow& row : kTimes) {
        // No row expects -7, so a reader that returns true without storing its result fails here.
        int32_t hundredths = -7;
        std::string problem;
        const bool read = ParseSourceTime(row.written, hundredths, problem);
        // Compared for accepted rows too: a time that reads must leave the text empty, and a
        // refused one must give exactly the row's words.
        EXPECT_EQ(problem, row.problem) << row.written;
        EXPECT_EQ(read, std::string(row.problem).empty()) << row.written;
        if (read) {
            EXPECT_EQ(hundredths, row.hundredths) << row.written;
        }
    }
}

// A controller track reads the same forms, in whole milliseconds and the demo time's range.
TEST(SourceTime, ControllerTracksReadTheSameForms) {
    // One set serves all rows, and after a read that succeeds the test looks at track 0, key 0. A
    // read must therefore not leave the key of an earlier row in that place.
    vantor2_controllers* set = vantor2_controllers_create();
    // The callback drops its messages; the returned count of problems is what the test goes by.
    vantor2_controllers_set_report(set, [](void*, int, const char*) {}, nullptr);
    for (const TimeRow& row : kTimes) {
        // The written time becomes the first word of a key line with the value 1 behind it. The
        // row "" thus leaves the 1 alone on its line, and "14 s" makes three words of it; both
        // have to be refused.
        const std::string text = std::string("track t\n  ") + row.written + " 1\n";
        const int problems = vantor2_controllers_read_text(set, text.data(), text.size(), "c.txt");
        EXPECT_EQ(problems, row.ms == kRefused ? 2 : 0) << row.written;  // the key, then the empty track
        // A refused key leaves the track empty, so there is no key 0 to ask for then.
        if (row.ms != kRefused && problems == 0) {
            EXPECT_EQ(vantor2_controllers_key(set, 0, 0).time_ms, row.ms) << row.written;
        }
        // Every time the source reads, a track reads too, as the same moment, within the track's range.
        if (std::string(row.problem).empty() && row.hundredths / 100 < 2147483 && row.hundredths / 100 > -2147483) {
            // Checks the table against itself and no reader: 6250 hundredths must stand beside
            // 62500 ms. The condition above leaves out rows whose whole seconds reach 2147483,
            // near the end of what 32 bits hold in milliseconds.
            EXPECT_EQ(row.ms, int64_t{row.hundredths} * 10) << row.written;
        }
    }
    vantor2_controllers_destroy(set);
}

// 6000 hundredths is where the form changes: 5999 gives "59.99s" and 6000 gives "1:00". From there
// on the seconds have two digits, so 72001 = 12 * 6000 + 1 becomes "12:00.01". Trailing zeros of
// the fraction go, and the sign stands before the minutes.
TEST(SourceTime, WritesSecondsBelowAMinuteAndMinutesFromOne) {
    const std::pair<int32_t, const char*> rows[] = {
        {0, "0s"},        {1, "0.01s"},       {50, "0.5s"},     {450, "4.5s"},         {4595, "45.95s"},
        {5999, "59.99s"}, {6000, "1:00"},     {6250, "1:02.5"}, {72001, "12:00.01"},   {-50, "-0.5s"},
        {-6250, "-1:02.5"}, {2147483647, "357913:56.47"}, {-2147483647 - 1, "-357913:56.48"}};
    for (const auto& [hundredths, written] : rows) {
        EXPECT_EQ(FormatSourceTime(hundredths), written);
        int32_t back = 0;
        std::string problem;
        // What is written must be a form the reader takes, at both ends of int32_t as well; the
        // lowest value has no positive counterpart in 32 bits.
        EXPECT_TRUE(ParseSourceTime(FormatSourceTime(hundredths), back, problem)) << problem;
        EXPECT_EQ(back, hundredths);
    }
}

TEST(SourceText, EveryByteIsOneCharacterAndBack) {
    // All 256 bytes but the three a demo file's text cannot hold, through TOML and back.
    std::string bytes;
    // `b` is an int so that it can reach 256 and end the loop; an unsigned char would wrap to 0.
    // The 253 bytes include a zero, which std::string carries like the others.
    for (int b = 0; b < 256; ++b)
        if (b != '\n' && b != '\r' && b != 0x1A) bytes += static_cast<char>(b);
    // The written text brings its own quotes, which is why it can follow "title = " below as it
    // is.
    const std::string written = BytesToSourceText(bytes);
    // TOML takes a tab in a quoted string but no other raw byte below 0x20. The cast is needed
    // where char is signed: the UTF-8 byte 0xC3 would count as negative and fail.
    for (const char c : written) EXPECT_TRUE(c == '\t' || static_cast<unsigned char>(c) >= 0x20) << written;
    DemoModel model;
    ReadDemoSourceText("title = " + written + "\n", "t.toml", model);
    EXPECT_EQ(model.HeaderText1, bytes);
}

TEST(SourceText, WritesControlBytesAsEscapesAndLatinLettersAsThemselves) {
    EXPECT_EQ(BytesToSourceText("exit "), "\"exit \"");
    EXPECT_EQ(BytesToSourceText(" a\tb\\\"c "), "\" a\\tb\\\\\\\"c \"");
    // The length 3 is given because the text begins with a zero byte, at which a plain C string
    // would end.
    EXPECT_EQ(BytesToSourceText(std::string("\x00\x01\x7f", 3)), "\"\\u0000\\u0001\\u007F\"");
    // 0xE9 and 0xFF are letters and come out as two UTF-8 bytes, C3 A9 and C3 BF. The no-break
    // space 0xA0, the soft hyphen 0xAD and the control codes 0x80 and 0x9F would not be seen in an
    // editor, and come out as escapes.
    EXPECT_EQ(BytesToSourceText("Caf\xE9 3\xA0\xAD\x80\x9F\xFF"), "\"Caf\xC3\xA9 3\\u00A0\\u00AD\\u0080\\u009F\xC3\xBF\"");
}

TEST(SourceText, RefusesWhatHasNoByteOrWouldEndTheLine) {
    std::string bytes, problem;
    EXPECT_TRUE(SourceTextToBytes("Caf\xC3\xA9", bytes, problem));
    EXPECT_EQ(bytes, "Caf\xE9");
    // The three bytes E2 82 AC are one character, U+20AC, past the U+00FF that a single byte can
    // stand for. `problem` is shared by all calls here, so each refusal has to replace the words
    // of the one before.
    EXPECT_FALSE(SourceTextToBytes("5 \xE2\x82\xAC", bytes, problem));
    EXPECT_EQ(problem, "expected characters from U+0000 to U+00FF, one byte each (write the byte 0xNN as \\u00NN), "
                       "found '\xE2\x82\xAC' (U+20AC)");
    EXPECT_FALSE(SourceTextToBytes("a\nb", bytes, problem));
    EXPECT_EQ(problem, "expected a text on one line, found a line feed (it would end the text's line in the demo file)");
    EXPECT_FALSE(SourceTextToBytes("a\rb", bytes, problem));
    EXPECT_EQ(problem, "expected a text on one line, found a carriage return (the reader drops it from the line)");
    EXPECT_FALSE(SourceTextToBytes("a\x1a", bytes, problem));
    EXPECT_EQ(problem, "expected a text without the byte 0x1A, found it (it ends the demo file where it stands)");
}

}  // namespace
