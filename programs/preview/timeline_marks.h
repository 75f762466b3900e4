// timeline_marks.h: the music's bars, beats, orders and rows as marks on the overlay's timeline,
// as many as the timeline's scale leaves room for.
//
//     for (const TimelineMark& mark : TimelineMarks(session.musicalGrid(), endMs, 660))
//         ... a line at mark.ms, stronger for a bar; mark.label, when not 0, above it
//
// Lines closer than kMinMarkPixels are left out: beats first (only bars are drawn), then bars
// but every 4th, then every 16th, and so on. Rows and orders, with a module, likewise. A bar's
// number is given where it fits beside the last one labelled.
#pragma once

#include <cstdint>
#include <vector>

class MusicalGrid;

inline constexpr float kMinMarkPixels = 4;
inline constexpr float kMarkLabelCharPixels = 7;  // the overlay font's advance

struct TimelineMark {
    enum class Kind { Row, Order, Beat, Bar };
    double ms = 0;
    Kind kind = Kind::Beat;
    int32_t label = 0;  // a bar's number to write beside its line; 0: none
};

// The marks from 0 to `endMs` on a timeline `width` pixels wide, in the order they are drawn:
// rows, then beats and bars, then orders (over the bars they often fall on), each in time order.
std::vector<TimelineMark> TimelineMarks(const MusicalGrid& grid, int32_t endMs, float width);
