// read_demo.h: how the preview reads its demo again while it plays: as the player reads it, but
// without side effects, and compiled as preparing it would. A demo source (a path ending in
// ".toml", demo_source/demo_input.h) is built in memory first.
//
//     DemoModel model = ReadDemo("demo.toml");  // throws DemoFileError or DemoSourceError,
//     demo.ReplaceModel(std::move(model));      // whose places name the author's file
#pragma once

#include <string>
#include <vector>

#include "model/demo_model.h"

struct ControllerTrack;
// `tracks`, when given, gets a source's controller tracks (none for a demo file).
DemoModel ReadDemo(const std::string& path, std::vector<ControllerTrack>* tracks = nullptr);
