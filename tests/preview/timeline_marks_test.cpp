// The music's marks on the overlay's timeline: every beat where beats stand apart, fewer bars as
// the timeline holds more time, and a module's rows, orders and beats where its song puts them.
#include <gtest/gtest.h>

#include "demo_source/musical_time.h"
#include "tests/support/fixtures/tempo_module.h"
#include "platform/audio/music_probe.h"
#include "programs/preview/timeline_marks.h"
#include "tests/support/fixtures/temp_dir.h"

namespace {

std::vector<double> msOf(const std::vector<TimelineMark>& marks, TimelineMark::Kind kind) {
    std::vector<double> result;
    for (const TimelineMark& mark : marks)
        if (mark.kind == kind) result.push_back(mark.ms);
    return result;
}

std::vector<int32_t> labels(const std::vector<TimelineMark>& marks) {
    std::vector<int32_t> result;
    for (const TimelineMark& mark : marks)
        if (mark.label > 0) result.push_back(mark.label);
    return result;
}

// 120 bpm in 4/4 on 660 pixels: a beat of 0.5 s, a bar of 2 s.
TEST(TimelineMarks, FewerLinesAsTheTimelineHoldsMoreTime) {
    const MusicalGrid grid(MusicalTempo{.bpm = 120, .module = {}});
    const struct {
        int32_t endMs;
        size_t beats, bars;
        double secondBar;  // the time of the second bar line
        std::vector<int32_t> firstLabels;
    } rows[] = {
        {10000, 15, 6, 2000, {1, 2, 3, 4, 5, 6}},        // a beat is 33 pixels: all of them
        {100000, 0, 51, 2000, {1, 3, 5, 7}},             // a beat 3.3 pixels: bars only, labelled every 2nd
        {1000000, 0, 126, 8000, {1, 33, 65, 97}},        // a bar 1.3 pixels: every 4th, labelled every 32nd
    };
    for (const auto& row : rows) {
        const std::vector<TimelineMark> marks = TimelineMarks(grid, row.endMs, 660);
        const std::vector<double> bars = msOf(marks, TimelineMark::Kind::Bar);
        EXPECT_EQ(msOf(marks, TimelineMark::Kind::Beat).size(), row.beats) << row.endMs;
        ASSERT_EQ(bars.size(), row.bars) << row.endMs;
        EXPECT_EQ(bars[1], row.secondBar) << row.endMs;
        const std::vector<int32_t> labelled = labels(marks);
        ASSERT_GE(labelled.size(), row.firstLabels.size()) << row.endMs;
        EXPECT_EQ(std::vector<int32_t>(labelled.begin(), labelled.begin() + static_cast<long>(row.firstLabels.size())), row.firstLabels)
            << row.endMs;
    }
    // Bar 1 at its first beat: nothing drawn before it.
    const std::vector<TimelineMark> later = TimelineMarks(MusicalGrid(MusicalTempo{.bpm = 120, .firstBeatMs = 300, .module = {}}), 10000, 660);
    EXPECT_EQ(msOf(later, TimelineMark::Kind::Bar).front(), 300);
    EXPECT_TRUE(TimelineMarks(MusicalGrid(), 10000, 660).empty()) << "no tempo, no marks";
}

// 16 rows of 120 ms, then, from a tempo effect, 32 rows of 100 ms; beats of 4 rows, bars of 16.
TEST(TimelineMarks, AModulesRowsOrdersAndBeatsStandWhereItsSongPlaysThem) {
    TempWorkDir dir;
    writeFile("song.xm", TempoChangingModule());
    const ModuleRowTimes module = ProbeModuleRows("song.xm");
    ASSERT_EQ(module.error, "");
    const MusicalGrid grid(MusicalTempo{.module = [&module] { return &module; }});

    std::vector<TimelineMark> marks = TimelineMarks(grid, 6000, 660);  // a row is 10 pixels or more
    const std::vector<double> orders = msOf(marks, TimelineMark::Kind::Order);
    ASSERT_EQ(orders.size(), 2u);
    EXPECT_NEAR(orders[1], 1920, 1e-6);
    const std::vector<double> rows = msOf(marks, TimelineMark::Kind::Row);
    ASSERT_EQ(rows.size(), 46u);
    EXPECT_NEAR(rows[0], 120, 1e-6);
    EXPECT_NEAR(rows[15], 2020, 1e-6) << "order 1 row 1";
    const std::vector<double> bars = msOf(marks, TimelineMark::Kind::Bar);
    ASSERT_EQ(bars.size(), 3u);
    EXPECT_NEAR(bars[1], 1920, 1e-6);
    EXPECT_NEAR(bars[2], 3520, 1e-6);
    const std::vector<double> beats = msOf(marks, TimelineMark::Kind::Beat);
    ASSERT_EQ(beats.size(), 9u) << "12 beats in the song, 3 of them bars";
    EXPECT_NEAR(beats[0], 480, 1e-6);
    EXPECT_NEAR(beats[3], 2320, 1e-6) << "after the change, 4 rows of 100 ms";

    marks = TimelineMarks(grid, 600000, 660);  // a row is 0.1 pixel, a beat 0.5, a bar 2
    EXPECT_TRUE(msOf(marks, TimelineMark::Kind::Row).empty());
    EXPECT_TRUE(msOf(marks, TimelineMark::Kind::Beat).empty());
    EXPECT_EQ(msOf(marks, TimelineMark::Kind::Bar), (std::vector<double>{0})) << "every 4th bar: the song has 3";
}

}  // namespace
