#include "programs/preview/timeline_marks.h"

#include <algorithm>
#include <optional>
#include <string>

#include "demo_source/musical_time.h"

namespace {
// A few thousand lines at most, whatever the tempo: more would not show apart on any timeline.
constexpr int kMostMarks = 4000;

// A module's average row, order and beat, in ms: their spacing on the timeline when they are
// drawn every one.
double averageRowMs(const MusicalGrid& grid) {
    const std::vector<MusicalGrid::Row>& rows = grid.rows();
    double first = rows.front().ms, last = first;
    for (const MusicalGrid::Row& row : rows) {
        first = std::min(first, row.ms);
        last = std::max(last, row.ms);
    }
    return rows.size() > 1 ? (last - first) / static_cast<double>(rows.size() - 1) : 0;
}

// A module's rows, and its orders' first rows apart in `orders`.
void addRows(const MusicalGrid& grid, int32_t endMs, double pixelsPerMs, std::vector<TimelineMark>& marks,
             std::vector<TimelineMark>& orders) {
    if (!grid.hasRows()) return;
    const std::vector<MusicalGrid::Row>& rows = grid.rows();
    const double rowPixels = averageRowMs(grid) * pixelsPerMs;
    int32_t orderCount = 0;
    for (const MusicalGrid::Row& row : rows) orderCount += row.row == 0 ? 1 : 0;
    const bool everyRow = rowPixels >= kMinMarkPixels;
    const bool everyOrder = orderCount > 0 && rowPixels * static_cast<double>(rows.size()) / orderCount >= kMinMarkPixels;
    for (const MusicalGrid::Row& row : rows) {
        if (row.ms > endMs || static_cast<int>(marks.size() + orders.size()) >= kMostMarks) continue;
        if (row.row == 0 && everyOrder) orders.push_back({row.ms, TimelineMark::Kind::Order, 0});
        else if (everyRow) marks.push_back({row.ms, TimelineMark::Kind::Row, 0});
    }
}

void addBeats(const MusicalGrid& grid, int32_t endMs, double pixelsPerMs, std::vector<TimelineMark>& marks) {
    if (!grid.hasBeats()) return;
    const int32_t perBar = grid.beatsPerBar();
    // The spacing of a beat: the bpm's, or a module's on average over its song.
    double beatMs = 0;
    if (const std::optional<double> one = grid.msOfBeats(1), zero = grid.msOfBeats(0); one && zero) beatMs = *one - *zero;
    if (grid.beatsInRows()) {
        double last = 0;
        for (const MusicalGrid::Row& row : grid.rows()) last = std::max(last, row.ms);
        if (const std::optional<double> beats = grid.beatsAt(last), zero = grid.msOfBeats(0); beats && zero && *beats > 0)
            beatMs = (last - *zero) / *beats;
    }
    const double beatPixels = beatMs * pixelsPerMs;
    if (!(beatPixels > 0)) return;
    // Every beat, or every bar, or every 4th, 16th ... bar: the first that stands far enough apart.
    int64_t step = 1;
    if (beatPixels < kMinMarkPixels) {
        step = perBar;
        while (static_cast<double>(step) * beatPixels < kMinMarkPixels && step < (int64_t{1} << 40)) step *= 4;
    }
    const double barPixels = beatPixels * perBar;
    // Labels every 1, 2, 4 ... bars drawn, far enough apart for the widest number.
    int64_t labelBars = std::max<int64_t>(step / perBar, 1);
    const double lastBar = static_cast<double>(endMs) / (beatMs * perBar) + 1;
    const double labelPixels = (static_cast<double>(std::to_string(static_cast<int64_t>(lastBar)).size()) + 1) * kMarkLabelCharPixels;
    while (static_cast<double>(labelBars) * barPixels < labelPixels && labelBars < (int64_t{1} << 40)) labelBars *= 2;

    for (int64_t beat = 0; static_cast<int>(marks.size()) < kMostMarks; beat += step) {
        const std::optional<double> ms = grid.msOfBeats(static_cast<double>(beat));
        if (!ms || *ms > endMs) break;
        if (*ms < 0) continue;  // before the demo's clock
        const bool bar = beat % perBar == 0;
        const int64_t barIndex = beat / perBar;
        const int32_t label = bar && barIndex % labelBars == 0 ? static_cast<int32_t>(barIndex + 1) : 0;
        marks.push_back({*ms, bar ? TimelineMark::Kind::Bar : TimelineMark::Kind::Beat, label});
    }
}
}  // namespace

std::vector<TimelineMark> TimelineMarks(const MusicalGrid& grid, int32_t endMs, float width) {
    std::vector<TimelineMark> marks, orders;
    if (endMs <= 0 || width <= 0) return marks;
    const double pixelsPerMs = width / static_cast<double>(endMs);
    addRows(grid, endMs, pixelsPerMs, marks, orders);
    addBeats(grid, endMs, pixelsPerMs, marks);
    // Orders last, drawn over the bars they often fall on.
    marks.insert(marks.end(), orders.begin(), orders.end());
    return marks;
}
