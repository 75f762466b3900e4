// demo_end.h: when a demo ends by itself, worked out from its blocks and lines, without playing it.
//
//     CompileDemo(model, "data/demo.file");          // model/demo_model.h
//     std::optional<int32_t> end = DemoEndMs(model);  // nullopt: the demo never ends by itself
//
// Each frame, PlayFrame runs every scene that has an active block at the clock's time, and the
// last of them decides: the demo ends when that scene's last line (the last line of its last
// layer that has any) has the command word "exit". A scene's block is active while the time in
// hundredths, rounded ties to even, lies within its bounds. So the demo ends at the least time
// t >= 0 at which the highest-numbered scene with an active block is one whose last line exits;
// it is found from the block bounds, not by trying every millisecond.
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
// (while the scene's lines were at hand: on a large demo a walk of every scene for its last line
// costs more than the rest of the answer).
std::optional<int32_t> DemoEndMs(const DemoModel& model, const std::vector<bool>& sceneEnds);
