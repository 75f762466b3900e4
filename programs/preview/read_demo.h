// read_demo.h: how the preview reads its demo again while it plays: as the player reads it, but
// without side effects, and compiled as preparing it would. A demo source (a path ending in
// ".toml", demo_source/demo_input.h) is built in memory first.
//
//     std::optional<DemoInput> input;
//     DemoSourceLines lines;                             // optional: where each part stands
//     DemoModel model = ReadDemo("demo.toml", input, &lines);
//     // (throws DemoFileError or DemoSourceError, whose places name the author's file)
//     demo.replaceModel(std::move(model));
//     desc.report.crashLine = writeCrashLine;            // a crash report names the source's lines
//     desc.report.crashLineData = &*input;               // (playback/window/play_demo.h)
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "demo_source/demo_input.h"
#include "model/demo_model.h"
#include "model/demo_reader.h"

// `input` is left holding what was read, which knows the places of its lines; `lines`, when
// given, gets the reader's record of them (model/demo_reader.h), for the inspector's checks.
DemoModel ReadDemo(const std::string& path, std::optional<DemoInput>& input, DemoSourceLines* lines = nullptr);

class SignalText;

// How a plug-in crash report names a script line: by its place in the DemoInput at `input`
// ("demo.toml:34:3", or "data/demo.file:12"). Runs in the signal handler: nothing that allocates.
void writeCrashLine(SignalText& out, int32_t line, const void* input);
