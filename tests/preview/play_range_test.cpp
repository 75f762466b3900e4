// The preview's --from and --to: read as seconds, or as musical times by a source's tempo, and
// played: the start at --from, a pause where playing passes --to.
#include <gtest/gtest.h>

#include "programs/preview/play_range.h"
#include "tests/preview/preview_fixture.h"

namespace {

// Checks a PlayRange in two ways. The first test runs a table of command lines through place(),
// which returns the problem text and both times in one Placed to hold against the expected one.
// The second puts a range on a running PreviewFixture and compares the time the plug-in receives
// in each frame; there the range's start() needs the session that the fixture's start() makes.
struct Placed {
    std::string problem;
    std::optional<int32_t> from, to;
};

// The program's name goes in front, as in argv, so the rows leave it out. A problem from take() is
// kept and place() skipped, but the times are read either way.
Placed place(std::vector<const char*> arguments, const std::string& demoFile) {
    arguments.insert(arguments.begin(), "vantor2-preview");
    PlayRange range;
    Placed placed{range.take(arguments), {}, {}};
    if (placed.problem.empty()) placed.problem = range.place(demoFile);
    placed.from = range.fromMs();
    placed.to = range.toMs();
    return placed;
}

TEST(PlayRange, TimesAreSecondsOrMusicalByTheSourcesTempo) {
    TempWorkDir dir;
    writeFile("demo.toml", "bpm = 120\nfirst_beat = \"0.25s\"\n");
    // At 120 bpm a beat is 500 ms and a bar of four beats 2000 ms. With the first beat at 250 ms,
    // bar 3 beat 2.5 is 250 + 4000 + 750 = 5000.
    const struct {
        std::vector<const char*> arguments;
        const char* demoFile;
        Placed expected;
    } rows[] = {
        {{"--from", "1.5", "--to", "4"}, "data/demo.file", {"", 1500, 4000}},
        {{"--from", "bar 2", "--to", "bar 3 beat 2.5"}, "demo.toml", {"", 2250, 5000}},
        {{"--to", "bar 2"}, "demo.toml", {"", {}, 2250}},
        {{"--from", "bar 2"}, "data/demo.file",
         {"--from 'bar 2': a time in bars and beats or in orders and rows is counted by the tempo of the demo's source "
          "(demo.toml), and the demo is a demo file without one: give seconds", {}, {}}},
        {{"--from", "order 1 row 0"}, "demo.toml",
         {"--from 'order 1 row 0': expected a module as the demo's music for a time in orders and rows, found \"order 1 row 0\"", {}, {}}},
        {{"--from", "soon"}, "demo.toml",
         {"--from 'soon': expected seconds (such as 12.5) or a musical time (\"bar 12 beat 3\", \"order 4 row 32\")", {}, {}}},
        {{"--from", "bar 3", "--to", "bar 2"}, "demo.toml", {"--to must come after --from", {}, {}}},
        {{"--from", "bar 2"}, "other.toml", {"other.toml: no such source, to count musical times by", {}, {}}},
        {{"demo.toml", "--to"}, "demo.toml", {"--to needs a time", {}, {}}},
    };
    for (const auto& row : rows) {
        const Placed placed = place(row.arguments, row.demoFile);
        // The second argument labels a failure, so a row needs at least two.
        EXPECT_EQ(placed.problem, row.expected.problem) << row.arguments[1];
        // A row that expects a problem leaves its times unchecked.
        if (!row.expected.problem.empty()) continue;
        EXPECT_EQ(placed.from, row.expected.from) << row.arguments[1];
        EXPECT_EQ(placed.to, row.expected.to) << row.arguments[1];
    }
}

std::vector<int32_t> times(const std::vector<FrameSeen>& frames) {
    std::vector<int32_t> result;
    for (const FrameSeen& frame : frames) result.push_back(frame.time);
    return result;
}

TEST(PlayRange, ThePreviewStartsAtFromAndPausesWherePlayingPassesTo) {
    PreviewFixture f;
    DemoText demo;
    demo.scenes = {{.blocks = {{0, 1000}}, .layers = {{.script = {"rec.so a"}, .plugins = {"rec.so"}}}}};
    f.start(demo);
    std::vector<const char*> arguments{"vantor2-preview", "--from", "0.2", "--to", "0.45"};
    PlayRange range;
    ASSERT_EQ(range.take(arguments), "");
    EXPECT_EQ(arguments.size(), 1u) << "taken out of the player's switches";
    ASSERT_EQ(range.place("data/demo.file"), "");
    range.start(*f.session);
    // Runs between the session's own beforeFrame and the drawing, so the fourth frame shows 450
    // and not 500.
    f.beforeEachFrame = [&] { range.beforeFrame(*f.session); };

    std::vector<FrameSeen> seen = f.play({{.afterMs = 0}, {}, {}, {}, {}});
    EXPECT_EQ(times(seen), (std::vector<int32_t>{200, 300, 400, 450, 450})) << "paused at --to itself";
    EXPECT_TRUE(f.session->paused());
    seen = f.play({{.keys = {preview_keys::kSpace}}, {}});
    EXPECT_EQ(times(seen), (std::vector<int32_t>{550, 650})) << "Space goes on past it";
    // The key acts before the wall moves, so the first frame is already 100 ms past 0.
    seen = f.play({{.keys = {preview_keys::kLeft}}, {}, {}, {}, {}, {}});  // 1 s back: to 0
    EXPECT_EQ(times(seen), (std::vector<int32_t>{100, 200, 300, 400, 450, 450})) << "passed again, paused again";
}

}  // namespace
