// sync_rows.h: a sync editor's rows as the demo's milliseconds, and back. The editor's files
// (`vantor2-demo import-sync`) and the preview's live link to an editor count the same way.
//
//     SyncTiming timing{.bpm = 120};           // rows per beat: 8 unless given
//     int32_t ms = SyncRowMs(16, timing);      // 1000: a row is 62.5 ms
//     int64_t row = SyncRowAt(1030, timing);   // 16: the row playing at 1030 ms
//
// A row lasts 60000 / (bpm * rows per beat) ms, and row r stands at r times that, rounded to the
// nearest millisecond (halves away from zero). The row playing at a time is the last row that
// stands at or before it, so SyncRowAt(SyncRowMs(r)) is r whenever rows are a millisecond or
// more apart.
#pragma once

#include <cstdint>

struct SyncTiming {
    double bpm = 0;          // 0: not given
    double rowsPerBeat = 0;  // 0: not given (8, unless a file says)
};

inline constexpr double kDefaultRowsPerBeat = 8;

// The timing with what is missing filled in: `fallback`'s, then 8 rows a beat. The bpm stays 0
// when neither gives one.
SyncTiming SyncTimingOr(SyncTiming given, const SyncTiming& fallback);
// Milliseconds a row lasts; the timing must have both parts.
double SyncMsPerRow(const SyncTiming& timing);
// Where row `row` stands, before any limit of the demo's time (a caller checks it).
double SyncRowMsExact(int64_t row, const SyncTiming& timing);
// The same, rounded and held within the demo's time (0 .. 2^31-1 ms).
int32_t SyncRowMs(int64_t row, const SyncTiming& timing);
// The row playing at `ms` (0 before row 0).
int64_t SyncRowAt(int64_t ms, const SyncTiming& timing);
// An editor's 32-bit float value as the fewest digits that read back as that float say it, so
// that a key typed 0.1 in the editor is 0.1 here too.
double SyncValueOfFloat(float value);
