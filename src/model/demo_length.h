// demo_length.h: how long a demo plays, the one answer every program that plays or inspects a
// demo gives, worked out without playing it.
//
//     std::optional<DemoPlayLength> length = DemoLength(model, [](const std::string& file) {
//         return MusicLength{MusicLength::Kind::Stream, 93.5};   // what the music player makes of it
//     });
//
// A demo ends at the time it ends itself (DemoEndMs, model/demo_end.h). One that never does
// plays on while its music plays when that music is a stream of known length, which plays once;
// a module repeats and never ends, and without music nothing bounds the demo. The model must be
// compiled (CompileDemo).
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>

#include "model/demo_model.h"

// The demo's music as the music player plays it, as far as its length goes.
struct MusicLength {
    enum class Kind { None, Stream, Module };  // None: it does not play
    Kind kind = Kind::None;
    double seconds = 0;  // one pass; 0 when unknown
};
// Asked about the header's music file, by the name the demo gives it; never for a demo without
// music, nor for one that ends itself.
using MusicLengthProbe = std::function<MusicLength(const std::string& file)>;

struct DemoPlayLength {
    int64_t milliseconds = 0;
    bool musicEnds = false;  // the music runs out then; otherwise the demo ends itself then
};

// Nullopt when nothing ends the demo: it runs until it is stopped.
std::optional<DemoPlayLength> DemoLength(const DemoModel& model, const MusicLengthProbe& probeMusic);
// The same for a caller that has DemoEndMs(model) at hand already (costly on a large demo).
std::optional<DemoPlayLength> DemoLength(const DemoModel& model, std::optional<int32_t> endMs, const MusicLengthProbe& probeMusic);
