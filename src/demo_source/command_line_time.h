// command_line_time.h: a time a tool's command line gives (the capture's and the preview's --from
// and --to): seconds, or, when the demo is given by its source, a time in bars and beats or in
// a module's orders and rows, counted by that source's tempo as `build` counts it.
//
//     std::optional<MusicalTempo> tempo = SourceTempo("demo.toml");   // none: no source there
//     double seconds;  std::string problem;
//     if (!ReadCommandLineTime("--from", "bar 12 beat 3", tempo ? &*tempo : nullptr, seconds, problem)) ...
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "demo_source/musical_time.h"

// The tempo of the source at `path`, read as `build` reads it (the module's rows are read when a
// time first needs them); nullopt when no file is there. Throws DemoSourceError (demo_source.h)
// for a source that does not build.
std::optional<MusicalTempo> SourceTempo(const std::string& path);

// Seconds, from 0 to 2147483: written as a plain number ("12.5"), or as a musical time
// (musical_time.h) when `tempo` is given. False, with the message for the user in `problem`
// (naming `option`), for anything else, and for a musical time without a tempo (`tempo` null:
// the demo was not given by a source).
bool ReadCommandLineTime(std::string_view option, std::string_view text, const MusicalTempo* tempo, double& seconds,
                         std::string& problem);
