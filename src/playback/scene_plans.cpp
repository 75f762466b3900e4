// Planning a layer's calls: each compiled line joined and split once, exactly as the scheduler's
// ExecuteCommand joins and splits a line that is not frozen.
#include "playback/scene_plans.h"


#include "model/demo_time.h"
#include "playback/load_findings.h"

const LayerPlan& ScenePlans::make(int32_t scene, int32_t layer, const TFX& effect, const TPlugins& registry,
                                  LoadFindings& findings) {
    if (layers_.size() <= static_cast<size_t>(scene)) layers_.resize(scene + 1);
    std::vector<LayerPlan>& layers = layers_[scene];
    if (layers.size() <= static_cast<size_t>(layer)) layers.resize(layer + 1);
    LayerPlan& plan = layers[layer];

    std::string tail = ",";
    appendNumber(tail, scene);
    tail += ',';
    appendNumber(tail, layer);
    plan.calls.clear();
    plan.sources.clear();
    plan.texts.clear();
    const LineFinder lineOf = findings.scriptLines(scene, layer, effect);
    plan.hasLines = effect.CompiledStack.Count() > 0;
    std::string joined;
    for (int32_t n = 0; n < effect.CompiledStack.Count(); ++n) {
        joined = effect.CompiledStack.Items()[static_cast<size_t>(n)];
        joined += tail;
        const size_t blank = joined.find(' ');
        const std::string_view word = std::string_view(joined).substr(0, blank);
        const std::string_view arguments = std::string_view(joined).substr(blank == std::string::npos ? joined.size() : blank + 1);
        plan.lastStatus = word == "exit" ? 0 : 1;
        if (plan.lastStatus == 0) continue;  // dispatches nothing
        const int32_t module = registry.IndexOf(word);
        // (A word found with a module that did not load is the empty one, which those share.)
        if (module < 0 || !registry.Modules()[module]->isloaded()) {
            findings.missedWord(word, scene, layer, n);
            continue;
        }
        // What TPlugin::Execute would do: call ExecuteDLL only when the module is loaded and has it.
        const TPlugin& target = *registry.Modules()[module];
        if (!target.ExecuteEntry) continue;
        const size_t size = arguments.size() + 1;
        plan.calls.push_back({target.ExecuteEntry, static_cast<uint32_t>(plan.texts.size()), static_cast<uint32_t>(size)});
        plan.sources.push_back({target.Name().c_str(), lineOf(n)});
        findings.plannedLine(target, arguments.substr(0, arguments.size() - tail.size()), scene, layer, n);
        plan.texts.append(arguments);
        plan.texts += '\0';
        if (callText_.size() < size) callText_.resize(size);
    }
    plan.linesVersion = effect.CompiledStack.version();
    plan.registryVersion = registry.version();
    return plan;
}

void ScenePlans::writeBounds(BlockBoundsText& bounds, const RDemoBlock& active) {
    bounds = {active.BlockStart, active.BlockEnd, 0, {}};
    char* const last = bounds.text + sizeof bounds.text - 1;  // room for the comma after each
    char* end = bounds.text;
    for (const int32_t bound : {active.BlockStart, active.BlockEnd}) {
        end = std::to_chars(end, last, BlockBoundToMilliseconds(bound)).ptr;
        *end++ = ',';
    }
    bounds.size = static_cast<uint8_t>(end - bounds.text);
}

void ScenePlans::clear() {
    layers_.clear();
    blockTexts_.clear();
}
