#include "model/demo_end.h"

#include <algorithm>
#include <cstdint>
#include <queue>
#include <vector>

#include "model/demo_time.h"

bool LineExitsDemo(std::string_view compiledLine) {
    const size_t blank = compiledLine.find(' ');
    return blank != std::string_view::npos && compiledLine.substr(0, blank) == "exit";
}

bool SceneEndsDemo(const TDemoScene& scene) {
    // RunScene keeps the status of the last line it ran; a layer without lines leaves it alone.
    for (auto layer = scene.Layers.rbegin(); layer != scene.Layers.rend(); ++layer) {
        const TStringCollection& lines = (*layer)->Effect.CompiledStack;
        if (lines.Count() > 0) return LineExitsDemo(lines.Items()[static_cast<size_t>(lines.Count() - 1)]);
    }
    return false;
}

namespace {
// The least t with HundredthsFromMilliseconds(t) >= h, in 64 bits. Rounding ties to even, the
// hundredth h begins at 10h - 5 when h is even (10h - 5 rounds up to it) and at 10h - 4 when odd.
int64_t firstMillisecondOf(int64_t h) { return 10 * h - (h % 2 == 0 ? 5 : 4); }
// The greatest t with HundredthsFromMilliseconds(t) <= h: 10h + 5 rounds down to an even h.
int64_t lastMillisecondOf(int64_t h) { return 10 * h + (h % 2 == 0 ? 5 : 4); }
}  // namespace

std::optional<MillisecondRange> BlockActiveMilliseconds(const RDemoBlock& block) {
    const int64_t first = std::max<int64_t>(firstMillisecondOf(block.BlockStart), 0);
    const int64_t last = std::min<int64_t>(lastMillisecondOf(block.BlockEnd), INT32_MAX);
    if (first > last) return std::nullopt;
    return MillisecondRange{static_cast<int32_t>(first), static_cast<int32_t>(last)};
}

std::optional<int32_t> DemoEndMs(const DemoModel& model) {
    std::vector<bool> ends(model.Scenes.size());
    for (size_t i = 0; i < model.Scenes.size(); ++i) ends[i] = SceneEndsDemo(*model.Scenes[i]);
    return DemoEndMs(model, ends);
}

std::optional<int32_t> DemoEndMs(const DemoModel& model, const std::vector<bool>& ends) {
    if (ends.size() != model.Scenes.size()) return DemoEndMs(model);  // not one for each scene
    // A sweep over the times where some block starts or stops being active: between two such
    // times the set of active scenes does not change, so only they need looking at. Each event
    // is one 64-bit key, the time above the scene and the change, so that sorting them (most of
    // the work on a large demo) moves and compares plain integers: a time is 0 to 2^31 (32 bits),
    // a scene index below 2^31 (31 bits), and a change one bit (1: a block of the scene becomes
    // active; 0: it stops).
    std::vector<uint64_t> events;
    events.reserve(2 * model.Scenes.size());
    for (size_t i = 0; i < model.Scenes.size(); ++i) {
        const TDemoScene& scene = *model.Scenes[i];
        for (const RDemoBlock& block : scene.Blocks)
            if (const auto range = BlockActiveMilliseconds(block)) {
                events.push_back(uint64_t{static_cast<uint32_t>(range->first)} << 32 | uint64_t{i} << 1 | 1);
                events.push_back((uint64_t{static_cast<uint32_t>(range->last)} + 1) << 32 | uint64_t{i} << 1);
            }
    }
    std::sort(events.begin(), events.end());
    const auto timeOf = [](uint64_t event) { return static_cast<int64_t>(event >> 32); };

    // The highest active scene: a heap of scenes that became active, from which those no longer
    // active are dropped when they come to the top.
    std::vector<int32_t> activeBlocks(model.Scenes.size());
    std::priority_queue<int32_t> active;
    for (size_t e = 0; e < events.size();) {
        const int64_t at = timeOf(events[e]);
        for (; e < events.size() && timeOf(events[e]) == at; ++e) {
            const auto scene = static_cast<int32_t>(events[e] >> 1 & 0x7FFFFFFF);
            const bool starts = (events[e] & 1) != 0;
            int32_t& count = activeBlocks[static_cast<size_t>(scene)];
            count += starts ? 1 : -1;
            if (starts && count == 1) active.push(scene);
        }
        if (at > INT32_MAX) break;
        while (!active.empty() && activeBlocks[static_cast<size_t>(active.top())] == 0) active.pop();
        if (!active.empty() && ends[static_cast<size_t>(active.top())]) return static_cast<int32_t>(at);
    }
    return std::nullopt;
}
