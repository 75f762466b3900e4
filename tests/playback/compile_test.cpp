/*
 * Checks how an effect's script lines become its compiled lines, with references such as speed[0]
 * replaced by the values of its variables. The table builds a new TFX for each case, compiles it
 * once and compares the result. The last test keeps one TFX through several compiles, to show that
 * each starts again from the script until MarkCompiled freezes the result.
 */
#include <gtest/gtest.h>

#include "model/fx.h"

namespace {

using Lines = std::vector<std::string>;

// lastIndex is stored as given, whatever the number of values, so a case can claim 255 with only
// four slots filled. Values after the fourth are left out.
RVariable variable(std::string name, uint8_t lastIndex, std::vector<std::string> values) {
    RVariable v;
    v.Name = std::move(name);
    v.LastIndex = lastIndex;
    for (size_t i = 0; i < values.size() && i < 4; ++i) v.Values[i] = values[i];
    return v;
}

// Only the first Count() entries are taken, so anything Items() holds beyond the count is not
// compared.
Lines compiled(const TFX& fx) {
    const Lines& items = fx.CompiledStack.Items();
    return Lines(items.begin(), items.begin() + fx.CompiledStack.Count());
}

struct Case {
    const char* what;
    std::vector<RVariable> variables;
    Lines script;
    Lines expected;
};

// Variables are taken in list order and slots from low to high, each over the text left by the one
// before. With v[0] = "v[1]" and v[1] = "x", the line "v[0] v[1]" becomes "v[1] v[1]" and then "x
// x".
TEST(EffectCompilation, ReplacesReferencesInListOrder) {
    const RVariable speed = variable("speed", 1, {"2.5", "4"});
    const RVariable col = variable("col", 0, {"red"});
    const Case cases[] = {
        {"slots up to LastIndex; case counts",
         {speed, col},
         {"cube speed[0],speed[1],col[0],speed[2],Col[0]"},
         {"cube 2.5,4,red,speed[2],Col[0]"}},
        {"a value holding a later reference is resolved",
         {variable("a", 0, {"b[0]"}), variable("b", 0, {"7"})},
         {"move a[0]"},
         {"move 7"}},
        {"a value holding an earlier reference stays literal",
         {variable("b", 0, {"7"}), variable("a", 0, {"b[0]"})},
         {"move a[0]"},
         {"move b[0]"}},
        {"a higher slot of the same variable is resolved after a lower one",
         {variable("v", 1, {"v[1]", "x"})},
         {"v[0] v[1]"},
         {"x x"}},
        {"inserted text is not searched again for the same pattern",
         {variable("a", 0, {"a[0]a[0]"})},
         {"a[0]-a[0]"},
         {"a[0]a[0]-a[0]a[0]"}},
        {"occurrences are found left to right without overlap",
         {variable("aa", 0, {"X"})},
         {"aa[0]aa[0]]"},
         {"XX]"}},
        {"plain substrings, no word boundaries or number forms",
         {speed},
         {"myspeed[0]", "Speed[0] speed[00] speed[ 0] speed[0 ]"},
         {"my2.5", "Speed[0] speed[00] speed[ 0] speed[0 ]"}},
        {"an empty value deletes the reference; a line left empty is dropped",
         {variable("x", 0, {""})},
         {"first x[0]", "x[0]", "x[0]x[0]", "last"},
         {"first ", "last"}},
        {"no variables: a copy, repeats included",
         {},
         {"cube 1", "cube 1"},
         {"cube 1", "cube 1"}},
        {"no lines: nothing", {speed}, {}, {}},
        {"a LastIndex above 3 takes the four slots that exist",
         {variable("v", 255, {"a", "b", "c", "d"})},
         {"v[0]v[1]v[2]v[3]v[4]v[255]"},
         {"abcdv[4]v[255]"}},
        {"an unnamed variable replaces the bare slot",
         {variable("", 0, {"!"})},
         {"cube[0] [0]"},
         {"cube! !"}},
    };
    for (const Case& c : cases) {
        TFX fx;
        for (const RVariable& v : c.variables) fx.Variables.Append(v);
        for (const std::string& line : c.script) fx.MainStack.Add(line);
        fx.Compile();
        EXPECT_EQ(compiled(fx), c.expected) << c.what;
        // Compile alone does not mark the effect as compiled, so it may run again.
        EXPECT_FALSE(fx.Compiled()) << c.what;
    }
}

TEST(EffectCompilation, RepeatsUntilMarkedThenFreezes) {
    TFX fx;
    fx.Variables.Append(variable("speed", 0, {"1"}));
    fx.MainStack.Add("cube speed[0]");
    fx.Compile();
    // The second compile has to replace the lines of the first; if it appended, there would be
    // two.
    fx.Compile();
    EXPECT_EQ(compiled(fx), Lines{"cube 1"});

    fx.Variables.Variables[0].Values[0] = "2";
    fx.Compile();
    EXPECT_EQ(compiled(fx), Lines{"cube 2"});

    fx.MarkCompiled();
    EXPECT_TRUE(fx.Compiled());
    fx.Variables.Variables[0].Values[0] = "3";
    // Neither the value 3 nor this new line reaches the result, because the effect is marked by
    // now.
    fx.MainStack.Add("another");
    fx.Compile();
    EXPECT_EQ(compiled(fx), Lines{"cube 2"});
}

}  // namespace
