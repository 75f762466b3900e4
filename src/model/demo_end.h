// demo_end.h: when a demo ends by itself, worked out from its blocks and lines, without playing it.
//
//     CompileDemo(model, "data/demo.file");          // model/demo_model.h
//     std::optional<int32_t> end = DemoEndMs(model);  // nullopt: the demo never ends by itself
//
// The demo ends at the least time t >= 0 at which the highest-numbered scene with an active
// block (the time in hundredths, rounded ties to even, within its bounds) is one whose last line
// (the last line of its last layer that has any) has the command word "exit": that scene is the
// last PlayFrame runs, and its status is the frame's.
#pragma once

#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

#include "model/demo_model.h"

// Whether a compiled line, once the player has joined ",scene,layer" to it, has the command word
// "exit": its text before the first blank is "exit" (a bare "exit" has no blank, so its word
// becomes "exit,S,K").
bool LineExitsDemo(std::string_view compiledLine);
// Whether running the scene returns "stop": its last line exits. Reads the compiled lines.
bool SceneEndsDemo(const TDemoScene& scene);

// The demo times t >= 0 (milliseconds, up to INT32_MAX) at which a block is active, as one range;
// nullopt when there are none.
struct MillisecondRange {
    int32_t first = 0;
    int32_t last = 0;
};
std::optional<MillisecondRange> BlockActiveMilliseconds(const RDemoBlock& block);

// The demo time in milliseconds at which PlayFrame first returns false, or nullopt when no time
// from 0 to INT32_MAX ends the demo. The model must be compiled (CompileDemo).
std::optional<int32_t> DemoEndMs(const DemoModel& model);
// The same from SceneEndsDemo of every scene, in order, for a caller that has asked it already
// (on a large demo the walk of every scene for its last line is most of the cost).
std::optional<int32_t> DemoEndMs(const DemoModel& model, const std::vector<bool>& sceneEnds);
