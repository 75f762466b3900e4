// checks.h: the checks behind InspectDemo, each adding its findings to the report. Internal to
// diagnostics/.
#pragma once

#include "diagnostics/demo_report.h"

// The plug-ins the demo names, probed, with their problems.
void CheckPlugins(DemoReport& report, const InspectOptions& options);
// The header's two music files, probed, with their problems (the end time, when known, too);
// the demo's length from the end CheckEnd found.
void CheckMusic(DemoReport& report, const InspectOptions& options);
// A controller track an authored line names: "@glow" standing as a word of its own (first, or
// after a blank, a tab or a comma), with the file's line it is on.
struct TrackMention {
    std::string track;
    int32_t line = 0;
};
// The tracks one authored line names, appended in the order they stand.
void FindTrackMentions(std::string_view line, int32_t fileLine, std::vector<TrackMention>& mentions);

// Every compiled line's target, unknown command words, an "exit" that ends nothing, and
// variable references that match no variable. It walks every authored line of the demo, and
// hands each to FindTrackMentions on the way: on a large demo a second walk of them all for
// the tracks cost as much as the track check itself.
void CheckLines(DemoReport& report, std::vector<TrackMention>& trackMentions);
// Scenes without blocks, bounds that saturate, blocks never active (reversed, or inside earlier
// blocks of their scene), padding at the file's end.
void CheckScenes(DemoReport& report);
// When the demo ends, and a demo that never does. Before CheckMusic, which reads the end.
void CheckEnd(DemoReport& report);
// The controller tracks in report.tracks, and their problems: lines of their text that do not
// read, tracks the demo's lines name (trackMentions, in demo order) that it lacks, and tracks
// no line names.
void CheckTracks(DemoReport& report, const ControllerText& controllers, const std::vector<TrackMention>& trackMentions);
// Every line of the shader plug-in: the line as it reads it, its shader file, the images the
// file names, and the shader compiled by InspectOptions::compileShader. After CheckLines.
void CheckShaders(DemoReport& report, const InspectOptions& options);
