/*
 * Appends layers and blocks to a scene and finds the block that holds a time by scanning from the
 * front.
 */
#include "model/scene.h"

void TDemoScene::AddLayer(std::string_view name) {
    auto layer = std::make_unique<TDemoLayer>();
    layer->Name = name;
    Layers.push_back(std::move(layer));
}

void TDemoScene::AddBlock(int32_t start, int32_t end) { Blocks.push_back({start, end}); }

int32_t TDemoScene::FindBlock(int32_t time, int32_t scale) const {
    for (size_t i = 0; i < Blocks.size(); ++i) {
        // Widened before multiplying: 30000000 * 100 is 3000000000, more than int32_t holds.
        const int64_t start = int64_t{Blocks[i].BlockStart} * scale;
        const int64_t end = int64_t{Blocks[i].BlockEnd} * scale;
        if (start <= time && time <= end) return static_cast<int32_t>(i);
    }
    return -1;
}
