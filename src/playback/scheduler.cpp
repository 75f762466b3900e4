// The scene scheduler: preparation, and every frame's broadcasts and commands.
#include <charconv>
#include <string>

#include "model/demo.h"
#include "playback/playback.h"

namespace {
// Appends a number in plain decimal: a minus sign only when negative, no leading zeros.
void appendNumber(std::string& text, int32_t value) {
    char digits[16];
    const auto end = std::to_chars(digits, digits + sizeof digits, value).ptr;
    text.append(digits, end);
}
}  // namespace

void TDemo::Prepare() {
    Prepared = true;
    for (int32_t i = 0; i < SceneCount(); ++i) {
        for (const auto& layer : Scenes[i]->Layers) {
            layer->Effect.Compile();
            layer->Effect.MarkCompiled();
        }
        RunScene(i);  // every line once, whatever the blocks say; an exit changes nothing here
        DrawLoadingProgress(Scenes[i]->Name);
    }
}

bool TDemo::PlayFrame() {
    bool result = true;
    // Starts the demo music on the first frame, and again whenever it is not playing.
    if (!Sound.Playing()) {
        Sound.Play();
        SetTime(0);
    }

    std::string& text = frameText_;
    for (int32_t i = 0; i < SceneCount(); ++i) {
        UpdateTime();  // read again for every scene
        text.clear();
        appendNumber(text, CurrentTime);
        PluginRegistry.BroadcastTime(text);

        const TDemoScene& scene = *Scenes[i];
        const int32_t block = scene.FindBlock(HundredthsFromMilliseconds(CurrentTime), 1);
        if (block < 0) continue;

        text.clear();
        appendNumber(text, BlockBoundToMilliseconds(scene.Blocks[block].BlockStart));
        text += ',';
        appendNumber(text, BlockBoundToMilliseconds(scene.Blocks[block].BlockEnd));
        text += ',';
        appendNumber(text, CurrentTime);
        PluginRegistry.BroadcastBlockInfo(text);

        // The last scene that ran in this frame decides.
        result = RunScene(i) == 1;
    }
    return result;
}

int32_t TDemo::RunScene(int32_t index) {
    int32_t status = 1;
    // One matrix bracket per scene: its layers see each other's changes, the next scene does not.
    if (HasRenderer) Renderer->PushMatrix();
    if (index >= 0 && index < SceneCount()) {
        const TDemoScene& scene = *Scenes[index];
        std::string& line = commandLine_;
        for (int32_t k = 0; k < scene.LayerCount(); ++k) {
            TFX& effect = scene.Layers[k]->Effect;
            effect.Compile();  // nothing once prepared
            for (int32_t n = 0; n < effect.CompiledStack.Count(); ++n) {
                line = effect.CompiledStack.Items()[n];
                line += ',';
                appendNumber(line, index);
                line += ',';
                appendNumber(line, k);
                status = ExecuteCommand(line);
            }
        }
    }
    if (HasRenderer) Renderer->PopMatrix();
    return status;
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
