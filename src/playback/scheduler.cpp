// The scene scheduler: preparation, and every frame's broadcasts and commands. Prepare compiles
// every effect and runs every scene once; each PlayFrame reads the clock for every scene,
// broadcasts the time, finds the scene's active block and, when there is one, broadcasts the
// block and runs the scene's compiled lines.
#include <algorithm>
#include <charconv>
#include <string>

#include "common/short_copy.h"
#include "model/demo_time.h"
#include "playback/demo.h"
#include "playback/load_findings.h"

namespace {
// The texts broadcast for each scene, built on the stack: the longest, a block's bounds and the
// time, three 32-bit numbers and two commas, takes 35 bytes.
class FrameText {
public:
    FrameText& number(int32_t value) {
        size_ = static_cast<size_t>(std::to_chars(text_ + size_, text_ + sizeof text_, value).ptr - text_);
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
    findings_->beginMissedWords();
    CompileHooks hooks;
    hooks.sceneCompiled = [this](int32_t i) {
        RunScene(i);  // every line once, whatever the blocks say; an exit changes nothing here
        DrawLoadingProgress(Model.Scenes[i]->Name);
    };
    // One budget for the whole demo; an error names the file as the demo's messages do.
    CompileDemo(Model, findings_->place(0), hooks);
    findings_->endMissedWords();
}

void TDemo::StartMusicIfStopped() {
    if (!Sound.Playing()) {
        Sound.Play();
        SetTime(0);
    }
}

bool TDemo::PlayFrame() {
    bool result = true;
    // Starts the demo music on the first frame, and again whenever it is not playing.
    StartMusicIfStopped();

    // The scenes of a frame mostly see the same millisecond, so its digits are kept until the
    // clock moves on.
    FrameText time;
    int32_t timeOfText = 0;
    for (int32_t i = 0; i < SceneCount(); ++i) {
        callInProgress_->scene = i;  // for a crash report, from the broadcasts on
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
        const std::string_view bounds = plans_.blockBounds(Model.Scenes.size(), i, scene.Blocks[block]);
        PluginRegistry.BroadcastBlockInfo(FrameText().append(bounds).append(time.view()).view());

        // The last scene that ran in this frame decides.
        result = RunScene(i) == 1;
    }
    callInProgress_->scene = -1;
    return result;
}

int32_t TDemo::RunScene(int32_t index) {
    int32_t status = 1;
    // One matrix bracket per scene: its layers see each other's changes, the next scene does not.
    if (Renderer) Renderer->PushMatrix();
    callInProgress_->scene = index;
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
    if (Renderer) Renderer->PopMatrix();
    callInProgress_->scene = callInProgress_->layer = -1;
    return status;
}

int32_t TDemo::runJoined(int32_t scene, int32_t layer, const TFX& effect, int32_t status) {
    std::string& line = plans_.joinedLine();
    callInProgress_->layer = layer;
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
    const LayerPlan& plan = plans_.layerPlan(scene, layer, effect, PluginRegistry, *findings_);
    const char* texts = plan.texts.data();
    char* text = plans_.callText();
    // A crash report finds the call in progress through the plan: one store per call.
    PluginCallState& now = *callInProgress_;
    now.layer = layer;
    now.plannedCalls = plan.calls.data();
    now.plannedSources = plan.sources.data();
    now.plannedTexts = texts;
    for (const PlannedPluginCall& call : plan.calls) {
        copyShort(text, texts + call.offset, call.size);  // a fresh copy for every call
        now.planned = &call;
        call.entry(text);
    }
    now.planned = nullptr;
    return plan.hasLines ? plan.lastStatus : status;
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
