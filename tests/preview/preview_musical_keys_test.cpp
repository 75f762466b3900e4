// The preview's keys in musical time: beats, bars and a module's rows as the source's tempo or the
// module places them, the position the title and overlay show, and the loop of whole bars.
#include <gtest/gtest.h>

#include "tests/support/fixtures/tempo_module.h"
#include "tests/preview/preview_fixture.h"

namespace {

using namespace preview_keys;

const DemoText::Layer kRecorded{.script = {"rec.so a"}, .plugins = {"rec.so"}};

DemoText oneBlock(std::string music = {}) {
    DemoText demo;
    demo.music = std::move(music);
    demo.scenes = {{.blocks = {{0, 10000}}, .layers = {kRecorded}}};
    return demo;
}

struct StepCase {
    const char* what;
    int32_t from;
    uint32_t key;
    bool shift;
    int32_t to;
};

void expectSteps(PreviewFixture& f, const std::vector<StepCase>& cases) {
    for (const StepCase& c : cases) {
        SCOPED_TRACE(c.what);
        f.session->seekTo(c.from);
        EXPECT_EQ(f.play({{.keys = {c.key}, .shift = c.shift, .afterMs = 0}})[0].time, c.to);
    }
}

// 100 bpm in 3/4, bar 1 beat 1 at 0.25 s: a beat of 600 ms, a bar of 1.8 s.
TEST(PreviewMusicalKeys, BeatAndBarKeysGoWhereTheSourcesTempoPutsThem) {
    PreviewFixture f;
    f.start(oneBlock());
    f.session->setSourceTempo({.bpm = 100, .beatsPerBar = 3, .firstBeatMs = 250, .module = {}});
    f.session->setPaused(true);
    expectSteps(f, {
                       {"next beat", 1000, kNextBeat, false, 1450},
                       {"next beat from a beat", 1450, kNextBeat, false, 2050},
                       {"next beat before bar 1", 0, kNextBeat, false, 250},
                       {"previous beat", 1000, kPreviousBeat, false, 850},
                       {"previous beat from a beat", 1450, kPreviousBeat, false, 850},
                       {"previous beat just after one", 1500, kPreviousBeat, false, 850},
                       {"previous beat well into one", 1600, kPreviousBeat, false, 1450},
                       {"previous beat stops at 0", 100, kPreviousBeat, false, 0},
                       {"next bar", 1000, kNextBeat, true, 2050},
                       {"previous bar", 3000, kPreviousBeat, true, 2050},
                       {"previous bar from a bar", 2050, kPreviousBeat, true, 250},
                       {"rows need a module", 1000, kNextRow, false, 1000},
                   });
    EXPECT_EQ(f.session->positionText(1450), "bar 1 beat 3");
    EXPECT_EQ(f.session->positionText(2350), "bar 2 beat 1.5");

    // A beat between two milliseconds: the key goes to the first after it, which shows that beat.
    f.session->setSourceTempo({.bpm = 128, .module = {}});
    expectSteps(f, {{"next beat at 128 bpm", 0, kNextBeat, false, 469}, {"and the next", 469, kNextBeat, false, 938}});
    EXPECT_EQ(f.session->positionText(938), "bar 1 beat 3");

    // Without a tempo the keys do nothing and nothing is shown.
    f.session->setSourceTempo({});
    expectSteps(f, {{"no tempo", 1000, kNextBeat, false, 1000}, {"no tempo, bar", 1000, kPreviousBeat, true, 1000}});
    EXPECT_EQ(f.session->positionText(1000), "");
}


TEST(PreviewMusicalKeys, RowKeysFollowTheModulesTempoChanges) {
    PreviewFixture f;
    writeFile("data/song.xm", TempoChangingModule());
    f.start(oneBlock("data/song.xm"));
    f.session->setSourceTempo({});  // no bpm: beats and bars are the module's, 4 and 16 rows
    f.session->setPaused(true);
    expectSteps(f, {
                       {"next row", 0, kNextRow, false, 120},
                       {"next row across the change", 1900, kNextRow, false, 1920},
                       {"previous row", 1920, kPreviousRow, false, 1800},
                       {"previous row just after one", 1930, kPreviousRow, false, 1800},
                       {"previous row well into one", 1950, kPreviousRow, false, 1920},
                       {"no row after the last", 5050, kNextRow, false, 5050},
                       {"next beat: four rows", 0, kNextBeat, false, 480},
                       {"next beat after the change", 1920, kNextBeat, false, 2320},
                       {"next bar", 100, kNextBeat, true, 1920},
                   });
    EXPECT_EQ(f.session->positionText(2920), "bar 2 beat 3.5   order 1 row 10");
    EXPECT_EQ(f.session->positionText(9000), "order 1 row 31") << "past the song: the last row, no bar";

    // A bpm counts the bars; the module still gives the rows.
    f.session->setSourceTempo({.bpm = 120, .module = {}});
    EXPECT_EQ(f.session->positionText(2920), "bar 2 beat 2.84   order 1 row 10");
    expectSteps(f, {{"next row with a bpm", 0, kNextRow, false, 120}});
}

// The tempo comes from the source the preview plays, read again with each reload.
TEST(PreviewMusicalKeys, TheSourcesTempoIsReadAgainWithEachReload) {
    PreviewFixture f;
    f.sessionFile = "demo.toml";
    f.start(oneBlock());
    EXPECT_EQ(f.session->positionText(1000), "") << "a demo file has no tempo";
    const std::string scene = "[[scenes]]\nblocks = [{from = \"0s\", to = \"100s\"}]\n[[scenes.layers]]\nlines = [\"rec.so a\"]\n";
    writeFile("demo.toml", "bpm = 120\nbeats_per_bar = 3\nfirst_beat = \"1s\"\n" + scene);
    f.session->reloadDemo();
    ASSERT_EQ(f.session->demoError(), "");
    EXPECT_EQ(f.session->positionText(1000), "bar 1 beat 1");
    EXPECT_EQ(f.session->positionText(2750), "bar 2 beat 1.5");
    f.session->setPaused(true);
    expectSteps(f, {{"next bar by the source's tempo", 1200, kNextBeat, true, 2500}});

    writeFile("demo.toml", "bpm = 60\n" + scene);
    f.session->reloadDemo();
    EXPECT_EQ(f.session->positionText(5000), "bar 2 beat 2");
}

std::vector<int32_t> times(const std::vector<FrameSeen>& frames) {
    std::vector<int32_t> result;
    for (const FrameSeen& frame : frames) result.push_back(frame.time);
    return result;
}

// 120 bpm in 4/4: a bar of 2 s.
TEST(PreviewMusicalKeys, ShiftLLoopsTheBarPlayingAndDoublesItsBars) {
    PreviewFixture f;
    f.start(oneBlock());
    f.session->setSourceTempo({.bpm = 120, .module = {}});
    f.session->seekTo(2500);
    std::vector<FrameSeen> seen =
        f.play({{.keys = {kLoop}, .shift = true, .afterMs = 0}, {.afterMs = 500}, {.afterMs = 500}, {.afterMs = 500}, {.afterMs = 500}});
    EXPECT_EQ(times(seen), (std::vector<int32_t>{2500, 3000, 3500, 2000, 2500})) << "bar 2 ends where bar 3 starts";
    PreviewSession::Loop loop = f.session->loopRange();
    EXPECT_TRUE(loop.on);
    EXPECT_EQ(loop.firstBar, 2);
    EXPECT_EQ(loop.bars, 1);
    EXPECT_EQ(loop.scene, -1);

    // Again: two bars from bar 2, then four.
    seen = f.play({{.keys = {kLoop}, .shift = true, .afterMs = 0}, {.afterMs = 1500}, {.afterMs = 2000}});
    EXPECT_EQ(times(seen), (std::vector<int32_t>{2500, 4000, 2000})) << "bars 2 and 3";
    f.session->key(kLoop, true);
    loop = f.session->loopRange();
    EXPECT_EQ(loop.bars, 4);
    EXPECT_EQ(loop.startMs, 2000);
    EXPECT_EQ(loop.endMs, 10000);

    // L ends it.
    seen = f.play({{.keys = {kLoop}, .afterMs = 0}, {.afterMs = 9000}});
    EXPECT_FALSE(f.session->loopRange().on);
    EXPECT_EQ(times(seen), (std::vector<int32_t>{2000, 11000}));

    // Without a tempo, Shift+L is L.
    f.session->setSourceTempo({});
    f.session->seekTo(500);
    f.session->key(kLoop, true);
    EXPECT_TRUE(f.session->loopRange().on);
    EXPECT_EQ(f.session->loopRange().scene, 0);
    EXPECT_EQ(f.session->loopRange().bars, 0);
}

}  // namespace
