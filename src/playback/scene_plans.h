// scene_plans.h (private to playback): what the scheduler keeps between frames so that a frame
// does no lookup, no formatting and no allocation it did in the frame before.
//
//     const LayerPlan& plan = plans.layerPlan(scene, layer, effect, registry, findings);
//     for (const PlannedPluginCall& call : plan.calls) ...  // copy the text into callText() first
//     const std::string_view bounds = plans.blockBounds(sceneCount, scene, activeBlock);
//
// A layer's plan is the calls its frozen compiled lines make, each with the ExecuteDLL entry of
// the plug-in its command word names and the finished argument text. It stays valid while the
// lines and the registry keep their versions: the registry's changes when a module is added,
// replaced or retired, which is all that moves a name's entries. Planning finds the command
// words that reach no plug-in and hands them to the load findings.
#pragma once

#include <charconv>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "model/fx.h"
#include "model/scene.h"
#include "plugins/plugin_call.h"
#include "plugins/plugins.h"

class LoadFindings;

// Appends a number in plain decimal: a minus sign only when negative, no leading zeros; the
// scene and layer numbers that close every line, planned or joined.
inline void appendNumber(std::string& text, int32_t value) {
    char digits[16];
    const auto end = std::to_chars(digits, digits + sizeof digits, value).ptr;
    text.append(digits, end);
}

struct LayerPlan {
    uint64_t linesVersion = 0;
    uint64_t registryVersion = UINT64_MAX;  // none yet
    bool hasLines = false;
    int32_t lastStatus = 1;  // what the layer's last line returns: 0 for an exit, else 1
    std::vector<PlannedPluginCall> calls;     // the lines that reach a plug-in, in order
    std::vector<PlannedCallSource> sources;   // beside calls: read only by a crash report
    std::string texts;                        // NUL-terminated, one after another
};

class ScenePlans {
public:
    // The plan of a layer whose compiled lines are frozen, made again when its lines or the
    // registry have changed since it was made.
    const LayerPlan& layerPlan(int32_t scene, int32_t layer, const TFX& effect, const TPlugins& registry,
                           LoadFindings& findings) {
        if (static_cast<size_t>(scene) < layers_.size() && static_cast<size_t>(layer) < layers_[scene].size()) {
            const LayerPlan& plan = layers_[scene][layer];
            if (plan.linesVersion == effect.CompiledStack.version() && plan.registryVersion == registry.version())
                return plan;
        }
        return make(scene, layer, effect, registry, findings);
    }

    // Room for the longest planned text: each call copies its text here before handing it over,
    // since a plug-in may write into what it gets.
    char* callText() { return callText_.data(); }

    // A scene's "start,end," of its active block in milliseconds, kept while the bounds stay.
    std::string_view blockBounds(size_t sceneCount, int32_t scene, const RDemoBlock& active) {
        if (blockTexts_.size() < sceneCount) blockTexts_.resize(sceneCount);
        BlockBoundsText& bounds = blockTexts_[static_cast<size_t>(scene)];
        if (bounds.size == 0 || bounds.start != active.BlockStart || bounds.end != active.BlockEnd)
            writeBounds(bounds, active);
        return {bounds.text, bounds.size};
    }

    // Lines that are not frozen are joined in this, so that it allocates only until it fits.
    std::string& joinedLine() { return joinedLine_; }

    // Forgets every plan and kept text, for a model that replaces the one they were made for.
    void clear();

private:
    struct BlockBoundsText {
        int32_t start = 0;
        int32_t end = 0;
        uint8_t size = 0;  // 0: nothing kept yet
        char text[24];     // two 32-bit numbers and two commas at the most
    };

    const LayerPlan& make(int32_t scene, int32_t layer, const TFX& effect, const TPlugins& registry,
                          LoadFindings& findings);
    static void writeBounds(BlockBoundsText& bounds, const RDemoBlock& active);

    std::vector<std::vector<LayerPlan>> layers_;  // [scene][layer]
    std::vector<BlockBoundsText> blockTexts_;     // [scene]
    std::vector<char> callText_;
    std::string joinedLine_;
};
