/*
 * Checks how an effect's script lines become compiled lines once slot references such as speed[0]
 * are replaced by the values of its variables. The tests fill a TFX with variables and authored
 * lines, run Compile, and compare the compiled stack with lines written out by hand. They also
 * cover the way back from a compiled line to its authored one, the mark that ends recompiling, and
 * the budgets for added bytes, line length and searching. A compile that exceeds a budget throws
 * std::length_error and leaves the compiled stack as it was.
 */
#include <gtest/gtest.h>

#include <stdexcept>

#include "model/fx.h"

namespace {

using Lines = std::vector<std::string>;

// LastIndex is set apart from the number of values, so a test can give 255 with four values.
// Values past the fourth are dropped.
RVariable variable(std::string name, uint8_t lastIndex, std::vector<std::string> values) {
    RVariable v;
    v.Name = std::move(name);
    v.LastIndex = lastIndex;
    for (size_t i = 0; i < values.size() && i < 4; ++i) v.Values[i] = values[i];
    return v;
}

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

// Variables are worked through in list order, and the slots of one variable from 0 up, each over
// the text the earlier ones left. So a[0] holding b[0] ends as 7 when b comes after a, but stays
// b[0] when b was already done.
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
        for (const RVariable& v : c.variables) fx.Variables.append(v);
        for (const std::string& line : c.script) fx.MainStack.Add(line);
        fx.Compile();
        EXPECT_EQ(compiled(fx), c.expected) << c.what;
        // Compile by itself does not freeze the effect; that takes MarkCompiled.
        EXPECT_FALSE(fx.Compiled()) << c.what;
    }
}

TEST(EffectCompilation, CompiledSourcesNameTheAuthoredLineOfEachCompiledLine) {
    const struct {
        const char* what;
        Lines script;
        bool compileFirst;
        std::vector<int32_t> expected;
    } cases[] = {
        {"lines emptied by substitution are skipped", {"first x[0]", "x[0]", "x[0]x[0]", "last"}, true, {0, 3}},
        {"the same, before compiling", {"x[0]", "keep", "x[0]"}, false, {1}},
        {"no line dropped", {"a x[0]", "b"}, true, {0, 1}},
        {"no lines", {}, true, {}},
    };
    for (const auto& c : cases) {
        TFX fx;
        fx.Variables.append(variable("x", 0, {""}));
        for (const std::string& line : c.script) fx.MainStack.Add(line);
        // The sources have to be right without a compile too, worked out from the script and
        // variables alone.
        if (c.compileFirst) fx.Compile();
        EXPECT_EQ(fx.compiledSources(), c.expected) << c.what;
    }
}

TEST(EffectCompilation, RepeatsUntilMarkedThenFreezes) {
    TFX fx;
    fx.Variables.append(variable("speed", 0, {"1"}));
    fx.MainStack.Add("cube speed[0]");
    fx.Compile();
    fx.Compile();
    EXPECT_EQ(compiled(fx), Lines{"cube 1"});

    fx.Variables.Variables[0].Values[0] = "2";
    fx.Compile();
    EXPECT_EQ(compiled(fx), Lines{"cube 2"});

    fx.MarkCompiled();
    EXPECT_TRUE(fx.Compiled());
    // Neither the changed value nor the added line may show up: after the mark, Compile leaves the
    // compiled stack alone.
    fx.Variables.Variables[0].Values[0] = "3";
    fx.MainStack.Add("another");
    fx.Compile();
    EXPECT_EQ(compiled(fx), Lines{"cube 2"});
}

TEST(EffectCompilation, StopsWhenSubstitutionOutgrowsItsBudget) {
    // Each value names the next variable twice, so every variable doubles the line.
    TFX doubling;
    // v0[0] becomes two v1[0], those become four v2[0], and so on to 2^40 references in one line.
    // The compile has to stop on the way, not after building the text.
    for (int i = 0; i < 40; ++i)
        doubling.Variables.append(variable("v" + std::to_string(i), 0, {"v" + std::to_string(i + 1) + "[0]v" + std::to_string(i + 1) + "[0]"}));
    doubling.MainStack.Add("draw v0[0]");
    EXPECT_THROW(doubling.Compile(), std::length_error);
    EXPECT_EQ(doubling.CompiledStack.Count(), 0);

    // Effects compiled with one budget share it: "x[0]" -> "12345678" adds 4 bytes a line.
    TFX first, second;
    for (TFX* fx : {&first, &second}) {
        fx->Variables.append(variable("x", 0, {"12345678"}));
        fx->MainStack.Add("a x[0]");
        fx->MainStack.Add("b x[0]");
    }
    CompileBudget budget;
    // Twelve pays for three lines: the first effect takes 8 and leaves 4, one line short of what
    // the second needs.
    budget.addedBytes = 12;
    first.Compile(budget);
    EXPECT_EQ(compiled(first), (Lines{"a 12345678", "b 12345678"}));
    EXPECT_EQ(budget.addedBytes, 4);
    EXPECT_THROW(second.Compile(budget), std::length_error);  // its first line fits, its second not
    EXPECT_EQ(second.CompiledStack.Count(), 0);
    // The failed run did not freeze the effect, so it compiles once the budget is refilled. Eight
    // is exactly its need, and spending down to 0 is allowed.
    budget.addedBytes = 8;
    second.Compile(budget);
    EXPECT_EQ(compiled(second), (Lines{"a 12345678", "b 12345678"}));
    EXPECT_EQ(budget.addedBytes, 0);
}

TEST(EffectCompilation, LimitsEachLineToItsLineBytes) {
    // lineBytes 10: "a x[0]" may become "a 12345678" and no longer; a line authored longer than
    // the limit may stay that long, or shrink, but not grow.
    struct LineCase {
        const char* what;
        const char* line;
        const char* value;
        const char* expected;  // nullptr: refused
    };
    // Taking x[0] out removes 4 bytes, so "a x[0]" comes to 2 plus the value's length: 10 with
    // eight characters, 11 with nine. The long line has 15 bytes and comes to 11 plus the value's
    // length: 12 and 15 pass, 16 exceeds its authored length.
    const LineCase cases[] = {
        {"grows to exactly the limit", "a x[0]", "12345678", "a 12345678"},
        {"one byte past the limit", "a x[0]", "123456789", nullptr},
        {"twice in one line, past it", "x[0]x[0]", "123456", nullptr},
        {"authored longer, shrinking", "abcdefghij x[0]", "1", "abcdefghij 1"},
        {"authored longer, same length", "abcdefghij x[0]", "1234", "abcdefghij 1234"},
        {"authored longer, growing", "abcdefghij x[0]", "12345", nullptr},
    };
    for (const LineCase& c : cases) {
        SCOPED_TRACE(c.what);
        TFX fx;
        fx.Variables.append(variable("x", 0, {c.value}));
        fx.MainStack.Add(c.line);
        CompileBudget budget;
        budget.lineBytes = 10;
        if (c.expected) {
            fx.Compile(budget);
            EXPECT_EQ(compiled(fx), Lines{c.expected});
        } else {
            try {
                fx.Compile(budget);
                ADD_FAILURE() << "no error";
            } catch (const std::length_error& e) {
                EXPECT_STREQ(e.what(), "its variables, filled in, make a script line longer than 10 bytes");
            }
            EXPECT_EQ(fx.CompiledStack.Count(), 0);
        }
    }
}

TEST(EffectCompilation, ALargeEffectThatFitsInMemoryCompiles) {
    // 70,000 lines naming one 1,000-byte value: 70 MB of compiled text, far less than the total
    // limit, each line far below the line limit.
    const std::string value(1000, 'v');
    TFX fx;
    fx.Variables.append(variable("text", 0, {value}));
    for (int n = 0; n < 70000; ++n) fx.MainStack.Add("line" + std::to_string(n) + " text[0]");
    CompileBudget budget;
    fx.Compile(budget);
    ASSERT_EQ(fx.CompiledStack.Count(), 70000);
    EXPECT_EQ(fx.CompiledStack.Items()[69999], "line69999 " + value);
    // Each line trades the 7 bytes of text[0] for 1,000, so the net growth of 993 is charged,
    // 69,510,000 in total.
    EXPECT_EQ(budget.addedBytes, CompileBudget::kAddedBytes - int64_t{70000} * (1000 - 7));

    // The same effect against a total that it passes with its last line.
    TFX again;
    again.Variables = fx.Variables;
    again.MainStack = fx.MainStack;
    CompileBudget small;
    // Room for 69,999 lines at 993 bytes each, so the compile fails on the last one and the lines
    // before it must not be kept.
    small.addedBytes = int64_t{69999} * (1000 - 7);
    try {
        again.Compile(small);
        ADD_FAILURE() << "no error";
    } catch (const std::length_error& e) {
        // The message names the constant kAddedBytes although this budget started smaller: it
        // gives the full allowance, not what this run had.
        EXPECT_STREQ(e.what(), ("its variables, filled in, add more than " + std::to_string(CompileBudget::kAddedBytes) +
                                " bytes to its script lines")
                                   .c_str());
    }
    EXPECT_EQ(again.CompiledStack.Count(), 0);
}

TEST(EffectCompilation, StopsWhenSearchingOutrunsItsBudget) {
    // A thousand variables of four slots over a hundred lines: searched once per variable and
    // slot, that is 400,000 searches; a line that names no slot at all costs four.
    TFX fx;
    for (int i = 0; i < 1000; ++i) fx.Variables.append(variable("v" + std::to_string(i), 3, {"a", "b", "c", "d"}));
    for (int n = 0; n < 100; ++n) fx.MainStack.Add("plain line " + std::to_string(n));
    CompileBudget budget;
    // That is 33,600. Searching these lines of 12 or 13 bytes for each of the 4,000 slots would
    // pass over at least 4.8 million bytes, so lines without a reference must not be searched once
    // per slot.
    budget.searchedBytes = 100 * 4 * (64 + 20);
    fx.Compile(budget);
    EXPECT_EQ(fx.CompiledStack.Count(), 100);

    fx.MainStack.Add("cube v999[3]");
    // Set anew, since a budget is used up across runs. The same allowance is now too small because
    // one line names a slot, and its variable is the last in the list.
    budget.searchedBytes = 100 * 4 * (64 + 20);
    EXPECT_THROW(fx.Compile(budget), std::length_error);
    EXPECT_EQ(fx.CompiledStack.Count(), 100);  // as it was

    fx.Compile();  // a full budget has room for it
    EXPECT_EQ(fx.CompiledStack.Items()[100], "cube d");
}

}  // namespace
