// musical_time.h: a time of the demo source written in bars and beats, as music software counts
// them, placed on the demo's clock by the source's tempo.
//
//     MusicalTempo tempo{.bpm = 128};                       // 4 beats a bar, bar 1 at 0 s
//     double ms;  std::string problem;
//     ParseMusicalTime("bar 12 beat 3", tempo, ms, problem);  // true: ((11 * 4) + 2) * 60000 / 128
//
// Bars and beats count from 1 (bar 1 beat 1 is `first_beat`); a beat may have a fraction
// ("beat 2.5" is half way from beat 2 to beat 3). The result is milliseconds, unrounded: a block
// rounds it to the demo file's hundredths, a controller key to its whole milliseconds.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/audio/music_probe.h"

struct MusicalTempo {
    double bpm = 0;            // beats a minute; 0: the source gives none
    int32_t beatsPerBar = 4;
    int32_t firstBeatMs = 0;   // the time of bar 1 beat 1
    // The demo music's rows when it is a module, asked for only when a time needs them (null
    // when there is no module): times in orders and rows, and bars and beats without bpm, counted
    // in the module's own rows.
    std::function<const ModuleRowTimes*()> module;
};

// Whether the text is written as a musical time ("bar ...", "order ...") rather than in a unit.
bool IsMusicalTime(std::string_view text);
// False, with what was expected in `problem`, for a text that is not "bar N", "bar N beat B" or
// "order N row M", for bars and beats outside the bar, for a source without a tempo (no bpm, no
// module), for an order or row the module lacks, and for a time beyond the demo's clock.
//
// With bpm, bars and beats follow it. Without, they are counted in the module's rows (a beat of
// rowsPerBeat rows, a bar of rowsPerBar) along its sequence, each at the time the song reaches
// it, a fraction of a beat between two rows' times; "order N row M" (counted from 0, as trackers
// do) is the time the song reaches that row.
bool ParseMusicalTime(std::string_view text, const MusicalTempo& tempo, double& ms, std::string& problem);

// Where a time falls in the music: the inverse of ParseMusicalTime.
struct MusicalPosition {
    // Counted from 1; 0 when the time has no bar: no tempo, before bar 1, or past a module's song.
    int32_t bar = 0;
    double beat = 0;          // from 1 to below beatsPerBar + 1, unrounded
    int32_t beatsPerBar = 0;  // the tempo's, or the module's beat and bar in rows
    // Counted from 0; -1 without a module, or before its first row. The row playing at the time:
    // the one the song reaches last at or before it.
    int32_t order = -1, row = -1;
};

// The position of `ms` by the tempo's bpm or, without one, the module's rows; the order and row
// whenever the tempo has a module.
MusicalPosition MusicalPositionAt(double ms, const MusicalTempo& tempo);

// How many decimals a beat's fraction is written with: a written position is within half a
// thousandth of a beat of the time it names.
inline constexpr int kMusicalBeatDecimals = 3;

// "bar 12 beat 3", or "bar 12 beat 2.25" off a beat: the beat rounded to `decimals` decimals,
// trailing zeros left out (a beat that rounds to the next bar's first is written as that one);
// "" when the time has no bar. ParseMusicalTime reads the text back as the time, within the
// rounding.
std::string BarsAndBeatsText(double ms, const MusicalTempo& tempo, int decimals = kMusicalBeatDecimals);
// "order 4 row 32": the row playing at `ms`; "" without a module or before its first row.
std::string OrderAndRowText(double ms, const MusicalTempo& tempo);
// The same for a position found already (MusicalGrid::positionAt).
std::string BarsAndBeatsText(const MusicalPosition& at, int decimals = kMusicalBeatDecimals);
std::string OrderAndRowText(const MusicalPosition& at);

// A tempo's beats and the module's rows on the clock, for a program that asks again and again
// (the preview's timeline and keys): the module's rows are asked for once, at construction.
//
//     MusicalGrid grid(tempo);
//     if (std::optional<double> beats = grid.beatsAt(now))          // 45.5: bar 12 beat 2.5 in 4/4
//         seekTo(*grid.msOfBeats(std::floor(*beats) + 1));           // the next beat
class MusicalGrid {
public:
    MusicalGrid() = default;  // no tempo
    explicit MusicalGrid(const MusicalTempo& tempo);

    bool hasBeats() const { return beatsPerBar_ > 0; }  // bpm, or a module to count in
    bool hasRows() const { return !rows_.empty(); }     // a module
    bool beatsInRows() const { return rowsPerBeat_ > 0; }  // no bpm: beats counted in the module's rows
    int32_t beatsPerBar() const { return beatsPerBar_; }
    // Beats since bar 1 beat 1, with their fraction: negative before it with a bpm; none without
    // a tempo, or, counted in a module's rows, before its first row or past its song.
    std::optional<double> beatsAt(double ms) const;
    // The time of that many beats since bar 1 beat 1; none where beatsAt gives none.
    std::optional<double> msOfBeats(double beats) const;

    struct Row {
        double ms;
        int32_t order, row;
    };
    // Every row of the module's sequence, in its order (not always in time order: the song may jump).
    const std::vector<Row>& rows() const { return rows_; }
    MusicalPosition positionAt(double ms) const;

private:
    double bpm_ = 0;
    int32_t firstBeatMs_ = 0;
    int32_t beatsPerBar_ = 0;
    int rowsPerBeat_ = 0;  // counted in the module's rows when there is no bpm
    std::vector<Row> rows_;
};
