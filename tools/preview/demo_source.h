// demo_source.h: where the preview reads a demo file again, as the player reads it but without
// side effects, and compiles it as preparing it would.
//
//     DemoModel model = ReadDemoSource("data/demo.file");  // throws DemoFileError
//     demo.ReplaceModel(std::move(model));
#pragma once

#include <string>

#include "model/demo_model.h"

DemoModel ReadDemoSource(const std::string& fileName);
