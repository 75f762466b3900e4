// dispatch_demo.h: the demo that the frame benchmarks play, and the least a player must do to
// play it.
//
//     DispatchDemo d;              // 64 scenes x 4 layers x 8 lines, 8 no-op plug-ins; prepared, started
//     d.demo.PlayFrame();
//     PlayBaselineFrame(d.baseline);  // the same plug-in calls with texts built beforehand
//
//     uint32_t now = 0;            // both read this tick instead of the system's clock
//     DispatchDemo still({}, tickOf(now));
//
// Every scene has one block that covers a whole day, so every scene is active in every frame.
// Lines go to the plug-ins in turn and refer to two variables, so compilation has work to do.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "bench/bench_support.h"
#include "playback/demo.h"
#include "platform/time/tick.h"
#include "vantor2_plugin.h"

// One frame's plug-in calls, laid out before the frame: per scene, one clock read, then each
// call copies its text from the pool into the buffer it hands over.
struct BaselineFrame {
    struct Call {
        Vantor2Entry entry;
        uint32_t offset;  // of the NUL-terminated text in pool
        uint32_t size;    // with the NUL
    };
    std::vector<Call> calls;
    std::vector<uint32_t> sceneEnds;  // calls[sceneEnds[i-1] .. sceneEnds[i]) belong to scene i
    std::string pool;
    std::vector<char> buffer;  // what the plug-ins receive, and may write into
    MillisecondTick tick;      // read once per scene, as the player reads its clock
};

// Plays one baseline frame; returns the clock readings' sum, so that they cannot be left out.
uint32_t PlayBaselineFrame(BaselineFrame& frame);

struct DispatchShape {
    int scenes = 64;
    int layers = 4;
    int lines = 8;  // compiled lines per layer
    int plugins = 8;
};

class DispatchDemo {
public:
    explicit DispatchDemo(DispatchShape shape = {}, DemoTick tick = {});

    NullSoundLibrary sound;
    TDemo demo;
    BaselineFrame baseline;
    int64_t callsPerFrame = 0;
};
