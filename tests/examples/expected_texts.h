// expected_texts.h: what the example demo's lines should bring each plug-in.
#pragma once

#include <map>
#include <set>
#include <string>

#include "demo_writer.h"

// For each plug-in (by file name, "box.so"), the texts its ExecuteDLL should receive: every line
// of the demo addressed to it with its variables filled in, then ",scene,layer". The example's
// values hold no references, so filling them in needs no particular order.
std::map<std::string, std::set<std::string>> ExpectedExecuteTexts(const DemoFile& demo);
