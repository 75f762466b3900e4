/*
 * Both directions go through one rounded product, SyncRowMsExact: SyncRowAt searches with it
 * instead of inverting the arithmetic, so they agree on where a row stands.
 */
#include "demo_source/sync_rows.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <system_error>

namespace {
constexpr double kMostMs = 2147483647.0;  // the demo's time ends here
}

SyncTiming SyncTimingOr(SyncTiming given, const SyncTiming& fallback) {
    // The negated test also replaces NaN, which a plain <= 0 would let through.
    if (!(given.bpm > 0)) given.bpm = fallback.bpm > 0 ? fallback.bpm : 0;
    if (!(given.rowsPerBeat > 0)) given.rowsPerBeat = fallback.rowsPerBeat > 0 ? fallback.rowsPerBeat : kDefaultRowsPerBeat;
    return given;
}

double SyncMsPerRow(const SyncTiming& timing) { return 60000.0 / (timing.bpm * timing.rowsPerBeat); }

double SyncRowMsExact(int64_t row, const SyncTiming& timing) {
    return std::round(static_cast<double>(row) * SyncMsPerRow(timing));
}

int32_t SyncRowMs(int64_t row, const SyncTiming& timing) {
    // Clamped while still a double: converting one out of range to int32_t is undefined.
    return static_cast<int32_t>(std::clamp(SyncRowMsExact(row, timing), 0.0, kMostMs));
}

int64_t SyncRowAt(int64_t ms, const SyncTiming& timing) {
    // At 130 bpm row 2 stands at 115 ms, yet 115 / 57.69 floors to 1; the first loop steps up to
    // 2.
    if (ms <= 0) return 0;
    // The quotient lands on the row or one beside it; rounding settles which.
    int64_t row = static_cast<int64_t>(std::floor(static_cast<double>(ms) / SyncMsPerRow(timing)));
    while (SyncRowMsExact(row + 1, timing) <= static_cast<double>(ms)) ++row;
    while (row > 0 && SyncRowMsExact(row, timing) > static_cast<double>(ms)) --row;
    return row;
}

double SyncValueOfFloat(float value) {
    char text[32];
    const auto [end, error] = std::to_chars(text, text + sizeof text, value);
    // 0.1f widened directly is 0.10000000149; by way of the text "0.1" it becomes 0.1.
    double back = value;
    if (error == std::errc()) std::from_chars(text, end, back);
    return back;
}
