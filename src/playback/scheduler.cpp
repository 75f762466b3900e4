// The scene scheduler: preparation, and every frame's broadcasts and commands.
#include <algorithm>
#include <charconv>
#include <cstring>
#include <string>

#include "playback/demo.h"
#include "model/demo_time.h"

namespace {
// Appends a number in plain decimal: a minus sign only when negative, no leading zeros.
void appendNumber(std::string& text, int32_t value) {
    char digits[16];
    const auto end = std::to_chars(digits, digits + sizeof digits, value).ptr;
    text.append(digits, end);
}

// The texts broadcast for each scene, built on the stack: the longest, three 32-bit numbers
// and two commas, takes 35 bytes.
class FrameText {
public:
    FrameText& number(int32_t value) {
        size_ = static_cast<size_t>(std::to_chars(text_ + size_, text_ + sizeof text_, value).ptr - text_);
        return *this;
    }
    FrameText& comma() {
        if (size_ < sizeof text_) text_[size_++] = ',';
        return *this;
    }
    FrameText& append(std::string_view text) {
        const size_t room = std::min(text.size(), sizeof text_ - size_);
        size_ = static_cast<size_t>(std::copy_n(text.begin(), room, text_ + size_) - text_);
        return *this;
    }
    std::string_view view() const { return {text_, size_}; }

private:
    char text_[48];
    size_t size_ = 0;
};
}  // namespace

void TDemo::Prepare() {
    Prepared = true;
    // Planning the layers finds every command word that reaches no plug-in, at no cost to frames.
    noteMissedWords_ = static_cast<bool>(Report.say);
    CompileHooks hooks;
    hooks.sceneCompiled = [this](int32_t i) {
        RunScene(i);  // every line once, whatever the blocks say; an exit changes nothing here
        DrawLoadingProgress(Model.Scenes[i]->Name);
    };
    // One budget for the whole demo; an error names the file as the demo's messages do.
    CompileDemo(Model, place(0), hooks);
    noteMissedWords_ = false;
    reportMissedWords();
}

bool TDemo::PlayFrame() {
    bool result = true;
    // Starts the demo music on the first frame, and again whenever it is not playing.
    if (!Sound.Playing()) {
        Sound.Play();
        SetTime(0);
    }

    // The scenes of a frame mostly see the same millisecond, so its digits are kept until the
    // clock moves on.
    FrameText time;
    int32_t timeOfText = 0;
    for (int32_t i = 0; i < SceneCount(); ++i) {
        CurrentPluginCall.scene = i;  // for a crash report, from the broadcasts on
        UpdateTime();  // read again for every scene
        if (i == 0 || CurrentTime != timeOfText) {
            time = FrameText().number(CurrentTime);
            timeOfText = CurrentTime;
        }
        PluginRegistry.BroadcastTime(time.view());

        const TDemoScene& scene = *Model.Scenes[i];
        const int32_t block = scene.FindBlock(HundredthsFromMilliseconds(CurrentTime), 1);
        if (block < 0) continue;

        // A scene's block rarely changes from frame to frame, so the digits of its bounds are kept.
        if (blockTexts_.size() < Model.Scenes.size()) blockTexts_.resize(Model.Scenes.size());
        BlockBoundsText& bounds = blockTexts_[i];
        const RDemoBlock& active = scene.Blocks[block];
        if (bounds.size == 0 || bounds.start != active.BlockStart || bounds.end != active.BlockEnd) {
            const FrameText text = FrameText()
                                       .number(BlockBoundToMilliseconds(active.BlockStart))
                                       .comma()
                                       .number(BlockBoundToMilliseconds(active.BlockEnd))
                                       .comma();
            bounds = {active.BlockStart, active.BlockEnd, static_cast<uint8_t>(text.view().size()), {}};
            std::copy(text.view().begin(), text.view().end(), bounds.text);
        }
        PluginRegistry.BroadcastBlockInfo(
            FrameText().append({bounds.text, bounds.size}).append(time.view()).view());

        // The last scene that ran in this frame decides.
        result = RunScene(i) == 1;
    }
    CurrentPluginCall.scene = -1;
    return result;
}

int32_t TDemo::RunScene(int32_t index) {
    int32_t status = 1;
    // One matrix bracket per scene: its layers see each other's changes, the next scene does not.
    if (HasRenderer) Renderer->PushMatrix();
    CurrentPluginCall.scene = index;
    if (index >= 0 && index < SceneCount()) {
        const TDemoScene& scene = *Model.Scenes[index];
        for (int32_t k = 0; k < scene.LayerCount(); ++k) {
            TFX& effect = scene.Layers[k]->Effect;
            effect.Compile();  // nothing once prepared
            // Lines still compiled afresh each time (a layer added after Prepare) are joined and
            // looked up as they come; frozen lines go by their plan.
            status = effect.Compiled() ? runPlanned(index, k, effect, status) : runJoined(index, k, effect, status);
        }
    }
    if (HasRenderer) Renderer->PopMatrix();
    CurrentPluginCall.scene = CurrentPluginCall.layer = -1;
    return status;
}

int32_t TDemo::runJoined(int32_t scene, int32_t layer, const TFX& effect, int32_t status) {
    std::string& line = commandLine_;
    CurrentPluginCall.layer = layer;
    for (int32_t n = 0; n < effect.CompiledStack.Count(); ++n) {
        line = effect.CompiledStack.Items()[static_cast<size_t>(n)];
        line += ',';
        appendNumber(line, scene);
        line += ',';
        appendNumber(line, layer);
        status = ExecuteCommand(line);
    }
    return status;
}

int32_t TDemo::runPlanned(int32_t scene, int32_t layer, const TFX& effect, int32_t status) {
    const LayerPlan* plan = nullptr;
    if (static_cast<size_t>(scene) < plans_.size() && static_cast<size_t>(layer) < plans_[scene].size())
        plan = &plans_[scene][layer];
    if (!plan || plan->linesVersion != effect.CompiledStack.Version() || plan->registryVersion != PluginRegistry.Version())
        plan = &makeLayerPlan(scene, layer, effect);

    const char* texts = plan->texts.data();
    char* text = callText_.data();
    // A crash report finds the call in progress through the plan: one store per call.
    PluginCallState& now = CurrentPluginCall;
    now.layer = layer;
    now.plannedCalls = plan->calls.data();
    now.plannedSources = plan->sources.data();
    now.plannedTexts = texts;
    for (const PlannedCall& call : plan->calls) {
        std::memcpy(text, texts + call.offset, call.size);  // a fresh copy for every call
        now.planned = &call;
        call.entry(text);
    }
    now.planned = nullptr;
    return plan->hasLines ? plan->lastStatus : status;
}

const TDemo::LayerPlan& TDemo::makeLayerPlan(int32_t scene, int32_t layer, const TFX& effect) {
    if (plans_.size() <= static_cast<size_t>(scene)) plans_.resize(scene + 1);
    std::vector<LayerPlan>& layers = plans_[scene];
    if (layers.size() <= static_cast<size_t>(layer)) layers.resize(layer + 1);
    LayerPlan& plan = layers[layer];

    // Each line is joined and split exactly as runJoined and ExecuteCommand do it, once.
    std::string tail = ",";
    appendNumber(tail, scene);
    tail += ',';
    appendNumber(tail, layer);
    plan.calls.clear();
    plan.sources.clear();
    plan.texts.clear();
    const LineFinder lineOf = scriptLines(scene, layer, effect);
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
        const int32_t module = PluginRegistry.IndexOf(word);
        // (A word found with a module that did not load is the empty one, which those share.)
        if (module < 0 || !PluginRegistry.Modules()[module]->isloaded()) {
            if (noteMissedWords_) noteMissedWord(word, scene, layer, n);
            continue;
        }
        // What TPlugin::Execute would do: call ExecuteDLL only when the module is loaded and has it.
        const TPlugin& target = *PluginRegistry.Modules()[module];
        if (!target.ExecuteEntry) continue;
        const size_t size = arguments.size() + 1;
        plan.calls.push_back({target.ExecuteEntry, static_cast<uint32_t>(plan.texts.size()), static_cast<uint32_t>(size)});
        plan.sources.push_back({target.Name().c_str(), lineOf(n)});
        plan.texts.append(arguments);
        plan.texts += '\0';
        if (callText_.size() < size) callText_.resize(size);
    }
    plan.linesVersion = effect.CompiledStack.Version();
    plan.registryVersion = PluginRegistry.Version();
    return plan;
}

int32_t TDemo::ExecuteCommand(std::string_view line) {
    // The command word is everything before the first blank, the arguments everything after it
    // (later blanks included); a line without a blank is all command word and no arguments.
    const size_t blank = line.find(' ');
    const std::string_view word = line.substr(0, blank);
    const std::string_view arguments = blank == std::string_view::npos ? std::string_view() : line.substr(blank + 1);

    if (word == "exit") return 0;  // dispatches nothing
    const int32_t module = PluginRegistry.IndexOf(word);
    if (module >= 0) PluginRegistry.Modules()[module]->Execute(arguments);
    return 1;  // a word that names no plug-in is passed over
}
