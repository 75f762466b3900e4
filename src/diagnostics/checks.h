// checks.h: the checks behind InspectDemo, each adding its findings to the report. Internal to
// diagnostics/.
#pragma once

#include "diagnostics/demo_report.h"

// The plug-ins the demo names, probed, with their problems.
void CheckPlugins(DemoReport& report, const InspectOptions& options);
// The header's two music files, probed, with their problems (the end time, when known, too).
void CheckMusic(DemoReport& report, const InspectOptions& options);
// Every compiled line's target, unknown command words, an "exit" that ends nothing, and
// variable references that match no variable.
void CheckLines(DemoReport& report);
// Scenes without blocks, bounds that saturate, blocks never active (reversed, or inside earlier
// blocks of their scene), padding at the file's end.
void CheckScenes(DemoReport& report);
// When the demo ends, and a demo that never does.
void CheckEnd(DemoReport& report);
// Every line of the shader plug-in: the line as it reads it, its shader file, the images the
// file names, and the shader compiled by InspectOptions::compileShader. After CheckLines.
void CheckShaders(DemoReport& report, const InspectOptions& options);
