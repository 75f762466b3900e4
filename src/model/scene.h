// scene.h: a scene of a demo, with its time blocks and its layers.
//
//     TDemoScene scene;
//     scene.AddLayer("Background");     // a layer with its own, empty effect
//     scene.AddBlock(0, 1000);          // active from 0 to 10 s, both ends included
//     int32_t b = scene.FindBlock(75, 1);  // 0: the first block holding time 75
//
// Blocks are in hundredths of a second. Any pair is accepted: blocks may overlap, repeat or end
// before they start (such a block is never found). Where blocks overlap, the lowest index wins.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "common/compact_string.h"
#include "model/fx.h"

struct RDemoBlock {
    int32_t BlockStart = 0;  // first moment, hundredths of a second
    int32_t BlockEnd = 0;    // last moment, included
    bool operator==(const RDemoBlock&) const = default;
};
using ADemoBlock = std::vector<RDemoBlock>;

// A CompactString name: a large demo has hundreds of thousands of layers, with short names.
class TDemoLayer {
public:
    CompactString Name;
    TFX Effect;  // owned, created with the layer
};
using ADemoLayers = std::vector<std::unique_ptr<TDemoLayer>>;

class TDemoScene {
public:
    ADemoLayers Layers;  // run in this order
    CompactString Name;
    ADemoBlock Blocks;   // in file order

    int32_t LayerCount() const { return static_cast<int32_t>(Layers.size()); }
    int32_t BlockCount() const { return static_cast<int32_t>(Blocks.size()); }

    void AddLayer(std::string_view name);
    void AddBlock(int32_t start, int32_t end);
    // The first block with BlockStart * scale <= time <= BlockEnd * scale, or -1. The products
    // are exact, so bounds near the 32-bit limits never wrap into a false match.
    int32_t FindBlock(int32_t time, int32_t scale) const;
};
