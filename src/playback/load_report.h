// load_report.h: what the player tells a demo's author about loading it.
//
//     LoadReport report;
//     report.say = [](const std::string& finding) { std::fprintf(stderr, "vantor2-player: %s\n", finding.c_str()); };
//     report.whyMusicDidNotOpen = [&library] { return library.lastOpenError(); };
//     demo.setReport(std::move(report));  // before loading
//
// TDemo says, once each, while loading and preparing and never in a frame:
//
//     data/demo.file:30: plug-in 'bad' does not load: ./bad: No such file or directory; ...
//     data/demo.file:27: 'tube' names no loaded plug-in; lines that begin with it are passed over
//     data/demo.file:2: the music 'music.ogg' does not open: not found
//
// A place is the demo file and the line the thing stands on; `place`, when set, names it instead
// (a demo built from a source names the source's places, demo_source/demo_input.h), in these
// findings and in the errors that reading and preparing the demo throw. With `say` empty nothing
// is noted or said, and the demo behaves exactly as without it.
#pragma once

#include <cstdint>
#include <functional>
#include <string>

#include "common/demo_file_error.h"

struct LoadReport {
    std::function<void(const std::string& finding)> say;
    // Why the sound library opened nothing at its last open; empty when it cannot tell.
    std::function<std::string()> whyMusicDidNotOpen;
    // Names a line of the demo file (0: the whole file); empty: "<file>:<line>".
    DemoLinePlace place;
};
