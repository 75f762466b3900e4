// read_demo.h: how the preview reads its demo again while it plays: as the player reads it, but
// without side effects, and compiled as preparing it would. A demo source (a path ending in
// ".toml", demo_source/demo_input.h) is built in memory first.
//
//     std::optional<DemoInput> input;
//     DemoModel model = ReadDemo("demo.toml", input);  // throws DemoFileError or DemoSourceError,
//     demo.ReplaceModel(std::move(model));             // whose places name the author's file
//     NameCrashLinesBy(*input);                        // a crash report names the source's lines
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "demo_source/demo_input.h"
#include "model/demo_model.h"

// `input` is left holding what was read, which knows the places of its lines.
DemoModel ReadDemo(const std::string& path, std::optional<DemoInput>& input);

// From now on a plug-in crash report names a script line by its place in `input` ("demo.toml:34:3",
// or "data/demo.file:12"), for as long as `input` lives; NameCrashLinesBy(nullptr) goes back to
// the demo file's own lines.
void NameCrashLinesBy(const DemoInput* input);
