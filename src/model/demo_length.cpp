/*
 * Settles how long a demo plays: its own end comes first, and only without one is the music asked.
 */
#include "model/demo_length.h"

#include <cmath>

#include "model/demo_end.h"

std::optional<DemoPlayLength> DemoLength(const DemoModel& model, const MusicLengthProbe& probeMusic) {
    return DemoLength(model, DemoEndMs(model), probeMusic);
}

std::optional<DemoPlayLength> DemoLength(const DemoModel& model, std::optional<int32_t> endMs, const MusicLengthProbe& probeMusic) {
    if (endMs) return DemoPlayLength{*endMs, false};
    if (model.MusicFile.empty() || !probeMusic) return std::nullopt;
    const MusicLength music = probeMusic(model.MusicFile);
    // Written as a negation so that a NaN length is turned away along with zero and negative ones.
    if (music.kind != MusicLength::Kind::Stream || !(music.seconds > 0)) return std::nullopt;
    return DemoPlayLength{std::llround(music.seconds * 1000), true};
}
