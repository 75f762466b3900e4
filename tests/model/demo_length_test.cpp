// How long a demo plays: its own end first, else the end of music that is a stream.
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "tests/support/fixtures/demo_text.h"
#include "model/demo_length.h"
#include "model/demo_reader.h"
#include "tests/support/fixtures/temp_dir.h"

namespace {
using Kind = MusicLength::Kind;

struct LengthCase {
    const char* name;
    bool endsItself;    // a scene whose last line is "exit " runs from 1 s: the demo ends at 995 ms
    std::string music;  // the header's music file; empty: none
    // What the probe answers if asked. Rows that expect no question still carry a stream of 93.5
    // s, so using it wrongly would show as 93500 ms.
    MusicLength probed;
    std::optional<DemoPlayLength> expected;
    bool probeAsked;
};

// Seconds become whole milliseconds: 93.5004 s is 93500.4 ms and counts as 93500. The Kind::None
// row has a length of 12 s and still expects none, so a length alone is not enough.
const LengthCase kCases[] = {
    {"the demo ends itself", true, "tune.ogg", {Kind::Stream, 93.5}, DemoPlayLength{995, false}, false},
    {"a stream of known length", false, "tune.ogg", {Kind::Stream, 93.5004}, DemoPlayLength{93500, true}, true},
    {"a module repeats", false, "tune.xm", {Kind::Module, 120}, std::nullopt, true},
    {"a stream of unknown length", false, "tune.mp3", {Kind::Stream, 0}, std::nullopt, true},
    {"music that does not play", false, "tune.txt", {Kind::None, 12}, std::nullopt, true},
    {"no music", false, "", {Kind::Stream, 93.5}, std::nullopt, false},
};

class DemoLengthOf : public testing::TestWithParam<LengthCase> {};

TEST_P(DemoLengthOf, IsTheDemosOwnEndElseTheEndOfAStream) {
    const LengthCase& c = GetParam();
    TempWorkDir dir;
    DemoText text;
    text.music = c.music;
    text.scenes = {{.blocks = {{0, 500}}, .layers = {{.script = {"cube 1"}}}}};
    // Block times are in hundredths of a second: this scene starts at 1 s, while the first still
    // runs to 5 s.
    if (c.endsItself) text.scenes.push_back({.blocks = {{100, 200}}, .layers = {{.script = {"exit "}}}});
    writeFile("data/demo.file", text.text());
    DemoModel model;
    model.AddScene("New Scene");
    ReadDemoFile("data/demo.file", model);
    CompileDemo(model, "data/demo.file");

    std::vector<std::string> asked;
    const std::optional<DemoPlayLength> length = DemoLength(model, [&](const std::string& file) {
        asked.push_back(file);
        return c.probed;
    });
    // A mismatch ends the test here, so c.expected holds a value wherever the block below reads
    // it.
    ASSERT_EQ(length.has_value(), c.expected.has_value());
    if (length) {
        EXPECT_EQ(length->milliseconds, c.expected->milliseconds);
        EXPECT_EQ(length->musicEnds, c.expected->musicEnds);
    }
    // Comparing whole lists also fails if the probe is asked twice or for another file.
    EXPECT_EQ(asked, c.probeAsked ? std::vector<std::string>{c.music} : std::vector<std::string>{});
}

INSTANTIATE_TEST_SUITE_P(Demos, DemoLengthOf, testing::ValuesIn(kCases), [](const testing::TestParamInfo<LengthCase>& param) {
    std::string name = param.param.name;
    // Google Test takes only letters, digits and underscores in these names, so "no music" becomes
    // no_music. The cast keeps negative values from isalnum, which is undefined for them.
    for (char& c : name)
        if (!isalnum(static_cast<unsigned char>(c))) c = '_';
    return name;
});

}  // namespace
