// expected_texts.h: the example demo as the build makes it, and what its lines should bring each
// plug-in.
#pragma once

#include <map>
#include <set>
#include <string>

#include "model/demo_model.h"

// build/example-demo/data/demo.file, which the build makes from examples/demo/demo.toml, read
// into a model as the player reads it.
DemoModel ReadExampleDemo();

// For each plug-in (by file name, "box.so"), the texts its ExecuteDLL should receive: every line
// of the demo addressed to it with its variables filled in, then ",scene,layer". The example's
// values hold no references, so filling them in needs no particular order.
std::map<std::string, std::set<std::string>> ExpectedExecuteTexts(const DemoModel& demo);
