// A plug-in's description of its lines: the grammar's reader, and lines held against it.
#include <gtest/gtest.h>

#include "common/closest_name.h"
#include "plugins/description/plugin_description.h"

namespace {
// EXPECT_TRUE is used because gtest's ASSERT macros return without a value and so can't stand in a
// function that returns one. A text that doesn't read is reported with its reason, and the caller
// goes on with whatever d holds.
PluginDescription parsed(std::string_view text) {
    PluginDescription d;
    std::string why;
    EXPECT_TRUE(ParsePluginDescription(text, d, &why)) << why;
    return d;
}

TEST(PluginDescription, ReadsEveryPartOfTheGrammar) {
    // The text uses four of the five keys; file-lines is read in WritesItselfOutForAuthors. The
    // '#' line has no key and is still accepted.
    const PluginDescription d = parsed(
        "# comment\n"
        "separators: blanks-or-commas\n"
        "args: file:file, count:integer[1..8], size:number(0..1], mode:number=0.5?, rest:number*\n"
        "keywords: blend, add-on\n"
        "tracks: glow, plasma.*\n");
    EXPECT_TRUE(d.blanksSeparate);
    // The count is asserted, not expected, since the checks below index args[0] to args[4] and
    // would read past the end of a shorter vector.
    ASSERT_EQ(d.args.size(), 5u);
    EXPECT_EQ(d.args[0].type, PluginArgument::Type::File);
    EXPECT_EQ(d.args[1].type, PluginArgument::Type::Integer);
    // low and high are optional, so dereferencing them relies on the range having been read:
    // "[1..8]" gives 1 and 8, with both ends allowed.
    EXPECT_EQ(*d.args[1].low, 1);
    EXPECT_EQ(*d.args[1].high, 8);
    EXPECT_FALSE(d.args[1].lowOpen);
    // A round bracket leaves its bound out and a square one takes it in: "(0..1]" refuses 0 and
    // allows 1.
    EXPECT_TRUE(d.args[2].lowOpen);
    EXPECT_FALSE(d.args[2].highOpen);
    EXPECT_EQ(d.args[3].count, PluginArgument::Count::Optional);
    // The default is kept as the text written, "0.5", not as a number.
    EXPECT_EQ(d.args[3].defaultValue, "0.5");
    EXPECT_EQ(d.args[4].count, PluginArgument::Count::Repeated);
    // Without a range the bound has no value at all, which is not the same as a bound of 0.
    EXPECT_FALSE(d.args[4].low.has_value());
    EXPECT_EQ(d.keywords, (std::vector<std::string>{"blend", "add-on"}));
    EXPECT_TRUE(ReadsTrack(d, "glow"));
    EXPECT_TRUE(ReadsTrack(d, "plasma.warp"));
    // The star in "plasma.*" may stand for nothing, but the dot before it is literal, so "plasma."
    // is read and "plasma" is not. "glow" has no star and must match the whole name, which rules
    // out "glow2".
    EXPECT_TRUE(ReadsTrack(d, "plasma."));
    EXPECT_FALSE(ReadsTrack(d, "glow2"));
    EXPECT_FALSE(ReadsTrack(d, "plasma"));
    EXPECT_EQ(ArgumentList(d), "file, count, size, [mode], rest...");
}

// '*' stands for any run of bytes, the empty one too; many stars in one pattern read as quickly
// as one (each star once tried at every split took time exponential in their count).
TEST(PluginDescription, TrackPatternsMatchAnyRunAtEachStar) {
    // In "a*b*c" against "axxbyyc" the stars take "xx" and "yy". For "a*b" against "abab" the star
    // has to pass the first 'b' and take "ba". "a*a" needs two letters, as one 'a' can't serve
    // both ends. The two long rows share a name up to its last letter: the one ending in 'c' can't
    // match a final 'r', so a matcher that tries splits would go through them all before giving
    // up.
    const struct {
        const char* pattern;
        const char* name;
        bool reads;
    } cases[] = {
        {"*", "", true},         {"a*", "a", true},       {"*a", "ba", true},       {"a*b*c", "axxbyyc", true},
        {"a*b*c", "axxbyy", false}, {"a*a", "a", false},  {"**", "x", true},        {"a*b", "abab", true},
        {"cube.*.x", "cube..x", true}, {"c*r", "cube", false},
        {"c****************************************r", "cube.ccccccube.ccccccube.ccccccube.cccc", false},
        {"c****************************************e", "cube.ccccccube.ccccccube.ccccccube.cccce", true},
    };
    for (const auto& c : cases) {
        PluginDescription d;
        // The pattern is put into tracks directly, so the matcher is tested without the parser
        // having a say in which patterns are allowed.
        d.tracks = {c.pattern};
        EXPECT_EQ(ReadsTrack(d, c.name), c.reads) << c.pattern << " against " << c.name;
    }
}

TEST(PluginDescription, SaysWhereATextDoesNotRead) {
    const struct {
        const char* text;
        const char* why;
    } cases[] = {
        {"args: x:nubmer", "line 1: expected a type (number, integer, text, file), found 'nubmer'"},
        {"args: x", "line 1: expected 'name:type', found 'x'"},
        {"\nargs: 2x:number", "line 2: expected an argument name"},
        {"args: x:number[1..]]", "expected a number as a bound"},
        {"args: x:number[5..1]", "a low bound not above the high one"},
        {"args: x:number{1..2}", "expected a type"},
        {"args: x:text[0..1]", "a range only after number or integer"},
        {"args: m:text, x:number", "a text argument only last"},
        {"args: x:number*, y:number", "a repeated argument only last"},
        {"args: x:number?, y:number", "no required argument after an optional one"},
        {"args: x:number\nargs: y:number", "line 2: each key once, found 'args'"},
        {"separators: tabs", "expected 'commas' or 'blanks-or-commas', found 'tabs'"},
        {"tracks: glow, a b", "expected a track name or pattern"},
        {"size: 3", "expected 'args', 'separators', 'keywords', 'tracks' or 'file-lines', found 'size'"},
        {"file-lines: // iChannel0: FILE", "line 1: expected 'file-lines: ARG: LINE', ARG a file argument's name"},
        {"file-lines: shader:", "expected a line after the argument's name"},
        // Held against the arguments once all are read, at the file-lines key's own line.
        {"file-lines: shader: // x\nargs: shader:number", "line 1: expected the name of a file argument, found 'shader'"},
        {"args: shader:file\n\nfile-lines: shdr: // x", "line 3: expected the name of a file argument, found 'shdr'"},
        {"just words", "line 1: expected 'key: value'"},
        // A lone carriage return inside a line stays on the message's one line.
        {"sep\rarators sp,", "line 1: expected 'key: value', found 'sep\\x0Darators sp,'"},
    };
    for (const auto& c : cases) {
        // A fresh description for each text, so that nothing read before one failure carries over
        // into the next case.
        PluginDescription d;
        std::string why;
        EXPECT_FALSE(ParsePluginDescription(c.text, d, &why)) << c.text;
        EXPECT_NE(why.find(c.why), std::string::npos) << c.text << "\n  said: " << why;
    }
}

TEST(PluginDescription, HoldsLinesAgainstItAndNamesWhatIsWrong) {
    // The text argument comes last and takes the rest of the line, commas included: in
    // "230,9,0,1,1,1,HELLO, WORLD" six numbers are split off and "HELLO, WORLD" is the message.
    // With one number missing, the count is reported before HELLO is tried as a number.
    const PluginDescription text = parsed(
        "args: y:number, size:number[1..32], speed:number[0..], r:number[0..1], g:number[0..1], b:number[0..1], "
        "message:text");
    // tint may be left out, so two or three arguments fit and four are too many. Commas alone
    // separate here, so the gap in "600,,1" is an empty value for size, not a separator to skip.
    const PluginDescription stars = parsed("args: count:integer[1..4000], size:number(0..], tint:number?");
    // Blanks and commas mix freely, and a comma with a blank after it is one separator; two commas
    // in a row are refused. Keywords are taken out wherever they stand: "1,2 blend,3 4" leaves 1,
    // 2, 3 and 4 for param.
    const PluginDescription shader = parsed("separators: blanks-or-commas\nargs: shader:file, param:number=0*\nkeywords: blend");
    // Numbers alone, the form most lines of most demos take.
    const PluginDescription numbers = parsed("args: n:integer, x:number*");
    // A @track is accepted where a range applies, as for r in "@glow", since the line holds no
    // number to compare. A line that is empty or only blanks has no arguments, giving "0 of 1
    // given", while the comma in "4," opens a second argument that is empty.
    const struct {
        const PluginDescription* d;
        const char* args;
        const char* misfit;  // empty: fits
    } cases[] = {
        {&text, "230,9,0,1,1,1,HELLO, WORLD", ""},
        {&text, " 230 , 9,0,@glow,1,1,HELLO", ""},                      // blanks around, a track anywhere
        {&text, "230,9,1,1,1,HELLO", "text.so takes y, size, speed, r, g, b, message: 6 of 7 given"},
        {&text, "230,40,0,1,1,1,HELLO", "text.so's size is 40, expected 1 to 32"},
        {&text, "230,9,-5,1,1,1,HELLO", "text.so's speed is -5, expected at least 0"},
        {&text, "230,9,0,1,1,x1,HELLO", "text.so's b takes a number or @track, found 'x1'"},
        {&text, "", "text.so takes y, size, speed, r, g, b, message: 0 of 7 given"},
        {&stars, "600,2", ""},
        {&stars, "600,2,0.5", ""},
        {&stars, "600,2,0.5,1", "stars.so takes count, size, [tint]: 4 given, at most 3"},
        {&stars, "600.5,2", "stars.so's count takes a whole number or @track, found '600.5'"},
        {&stars, "600,0", "stars.so's size is 0, expected more than 0"},
        {&stars, "600,,1", "stars.so's size takes a number or @track, found ''"},
        {&shader, "data/sky.frag", ""},
        {&shader, "data/sky.frag 1,2 blend,3 4", ""},
        {&shader, "data/sky.frag,1, blend", ""},
        {&shader, "data/sky.frag 1,,2", "shader.so reads no empty argument between commas"},
        {&shader, "data/sky.frag 1,", "shader.so reads no empty argument between commas"},
        {&shader, "data/sky.frag 1 bland", "'bland' is neither a number for param nor a keyword of shader.so ('blend'): did you mean 'blend'?"},
        {&shader, "data/sky.frag 1 wobble", "'wobble' is neither a number for param nor a keyword of shader.so ('blend')"},
        {&shader, "", "shader.so takes shader, param...: 0 of 1 given"},
        {&numbers, "4, -1.5 ,+3.,.5,@a.b-2", ""},
        {&numbers, "4,1e3,0x10", ""},  // what strtod reads too
        {&numbers, "4.5,1", "numbers.so's n takes a whole number or @track, found '4.5'"},
        {&numbers, "4,1 2", "numbers.so's x takes a number or @track, found '1 2'"},
        {&numbers, "4,@", "numbers.so's x takes a number or @track, found '@'"},
        {&numbers, "4,", "numbers.so's x takes a number or @track, found ''"},
        {&numbers, " ", "numbers.so takes n, x...: 0 of 1 given"},
    };
    for (const auto& c : cases) {
        // The name is only what the message prints, chosen by which description the case points
        // to. A fifth description needs a branch of its own here, or its messages would say
        // shader.so.
        const char* name = c.d == &text ? "text.so" : c.d == &stars ? "stars.so" : c.d == &numbers ? "numbers.so" : "shader.so";
        const std::string misfit = LineMisfit(*c.d, name, c.args);
        // A line that fits is compared exactly: the prefix comparison below would accept any
        // message when the expected text is empty. For a misfit only the start is given, so a
        // message may go on after it.
        if (*c.misfit == '\0') EXPECT_EQ(misfit, "") << c.args;
        else EXPECT_EQ(misfit.substr(0, std::string_view(c.misfit).size()), c.misfit) << c.args << "\n  said: " << misfit;
        // The yes-or-no answer has to agree with the message for every case, an empty message
        // meaning that the line fits.
        EXPECT_EQ(LineFits(*c.d, c.args), misfit.empty()) << c.args;
    }
}

TEST(PluginDescription, WritesItselfOutForAuthors) {
    // The first file-lines key stands before args, so its argument can be resolved only once the
    // whole text is read. The last has no blank after its colon and extra ones around the line,
    // which are trimmed.
    const PluginDescription d = parsed(
        "file-lines: shader: // iChannelN: keyboard\n"
        "separators: blanks-or-commas\nargs: shader:file, size:number(0..1], look:file?, param:number=0*\nkeywords: blend\ntracks: glow\n"
        "file-lines: look: // palette: FILE\n"
        "file-lines:shader:   #include \"FILE\"  \n");
    // Lines are grouped under their argument, not kept in the order written: both shader lines
    // come together although the look line stood between the last two keys. A repeated argument is
    // bracketed here, "[param...]", where a misfit lists it bare as "param...".
    EXPECT_EQ(DescriptionForAuthors("plugins/x.so", d),
              "plugins/x.so shader size [look] [param...]\n"
              "  shader  file name\n"
              "  size    number or @track, more than 0 and at most 1\n"
              "  look    file name; may be left out\n"
              "  param   number or @track, 0 when left out; any number of them\n"
              "  separated by blanks or commas\n"
              "  keywords anywhere among them: 'blend'\n"
              "  reads the tracks 'glow' by name\n"
              "  lines the shader file may hold:\n"
              "    // iChannelN: keyboard\n"
              "    #include \"FILE\"\n"
              "  lines the look file may hold:\n"
              "    // palette: FILE\n");
}

// An empty answer means there is nothing to suggest, whether because each name is too far off, the
// name is too short, or it is in the list already.
TEST(ClosestName, SuggestsOnlyNamesWithinTwoEdits) {
    const std::vector<std::string> names = {"plasma.warp", "glow", "setTimeDLL", "tunnel.so"};
    EXPECT_EQ(ClosestName("plasma.wrap", names), "plasma.warp");  // two neighbours swapped: one edit
    EXPECT_EQ(ClosestName("SetTimeDLL", names), "setTimeDLL");    // case alone
    EXPECT_EQ(ClosestName("tunel.so", names), "tunnel.so");
    EXPECT_EQ(ClosestName("glw", names), "glow");
    EXPECT_EQ(ClosestName("gleam", names), "");                   // three edits
    EXPECT_EQ(ClosestName("gl", {"go"}), "");                      // a short name says little
    EXPECT_EQ(ClosestName("glow", names), "");                    // itself
    // Three letters added are three edits; the distance is given even past the two that
    // ClosestName accepts.
    EXPECT_EQ(NameDistance("abc", "abcdef"), 3u);
}
}  // namespace
