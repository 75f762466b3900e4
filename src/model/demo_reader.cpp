// The demo file reader: the header, then every scene with its blocks and layers, each layer
// with its effect.
#include "model/demo_reader.h"

#include <algorithm>

#include "common/string_collection.h"
#include "common/text_file.h"
#include "model/padding_limit.h"

namespace {

// `namesRead` holds every plug-in name of the effects read, each once: a name is offered to the
// hook the first time it is met.
void readScene(DemoModel& model, int32_t index, TextFile& file, PaddingLimit& limit, TStringCollection& namesRead,
               const DemoReadHooks& hooks, DemoSourceLines* sources) {
    TDemoScene* scene;
    DemoSourceLines::Scene* lines = nullptr;
    if (sources) {
        lines = &sources->scenes.emplace_back();
        lines->name = file.line();
        // The sizes of the flat lists before this scene adds to them are its first indexes: after
        // a first scene with 2 blocks, the next one has firstBlock 2.
        lines->firstBlock = static_cast<uint32_t>(sources->blockLines.size());
        lines->firstLayer = static_cast<uint32_t>(sources->layers.size());
    }
    const std::string_view name = file.readStringView();  // used before the next read
    // Only the file's first scene can take over one the model already has; later ones are
    // appended, each with a "New Layer" from AddScene.
    if (index == 0 && !model.Scenes.empty()) {
        scene = model.Scenes[0].get();
        scene->Name = name;
    } else {
        model.AddScene(name);
        scene = model.Scenes.back().get();
    }

    // Lists are given room from their counts up front, but for no more than 1024 records: every
    // record takes lines of the file, so only a count that the file's end cuts short can leave
    // room unused.
    const int32_t blocks = file.readInteger();
    if (lines) lines->blockCount = file.lastIntegerLine();
    // A negative count is clamped to 0 first, since cast to size_t it would ask for an enormous
    // reserve; the loop below then reads no block.
    scene->Blocks.reserve(scene->Blocks.size() + static_cast<size_t>(std::clamp(blocks, 0, 1024)));
    {
        // The inner braces close this count before the layer count is read, while the count of
        // scenes opened by ReadDemoFile stays open around it.
        PaddingLimit::Count open(limit, blocks);
        for (int32_t b = 0; b < blocks; ++b) {
            limit.beforeRecord();
            const int32_t start = file.readInteger();
            if (lines) {
                // Asked before the end is read, because the next readInteger would move it on to
                // the end's line.
                sources->blockLines.push_back(file.lastIntegerLine());
                ++lines->blocks;
            }
            const int32_t end = file.readInteger();
            scene->AddBlock(start, end);
        }
    }

    const int32_t layers = file.readInteger();
    if (lines) lines->layerCount = file.lastIntegerLine();
    // At least 1, because a scene from AddScene has its "New Layer" already and keeps it when the
    // file announces no layers.
    scene->Layers.reserve(static_cast<size_t>(std::clamp(layers, 1, 1024)));
    PaddingLimit::Count open(limit, layers);
    for (int32_t k = 0; k < layers; ++k) {
        limit.beforeRecord();
        DemoSourceLines::Layer* layerLines = nullptr;
        if (lines) {
            // Tested before the name is read, so a layer counts as padded when the file has ended
            // before it begins.
            if (file.atEnd()) ++sources->paddedLayers;
            layerLines = &sources->layers.emplace_back();
            ++lines->layers;
            layerLines->name = file.line();
            layerLines->firstScript = static_cast<uint32_t>(sources->scriptLines.size());
            layerLines->firstPlugin = static_cast<uint32_t>(sources->pluginLines.size());
        }
        const std::string_view layerName = file.readStringView();
        if (k == 0 && !scene->Layers.empty())
            scene->Layers[0]->Name = layerName;
        else
            scene->AddLayer(layerName);
        // For the first layer this must be the front one, the one just named: a scene taken over
        // may hold several, and the back would be another.
        TFX& effect = (k == 0 ? scene->Layers.front() : scene->Layers.back())->Effect;
        if (layerLines) {
            EffectLines effectLines{&sources->scriptLines, &sources->pluginLines};
            effect.LoadFromText(file, &limit, &effectLines);
            // The growth of the flat list during the load is this layer's share: from 10 entries
            // to 14 gives firstScript 10 and scriptCount 4.
            layerLines->scriptCount = static_cast<uint32_t>(sources->scriptLines.size()) - layerLines->firstScript;
            layerLines->pluginCount = static_cast<uint32_t>(sources->pluginLines.size()) - layerLines->firstPlugin;
        } else {
            effect.LoadFromText(file, &limit);
        }
        for (int32_t i = 0; i < effect.Plugins.Count(); ++i) {
            const std::string_view plugin = effect.Plugins.Items()[i];
            // Add comes first so that a name is recorded even without a hook; it returns false for
            // a name already held.
            if (namesRead.Add(plugin) && hooks.pluginNamed) hooks.pluginNamed(plugin);
        }
    }
}

}  // namespace

void ReadDemoHeader(TextFile& file, DemoModel& model) {
    file.readString(model.HeaderText1);
    file.readString(model.MusicFile);
    file.readString(model.LoadingMusicFile);
    file.readString(model.LoadingText);
    file.readString(model.HeaderText5);
}

void ReadDemoHeader(const std::string& fileName, DemoModel& model, const DemoReadHooks& hooks) {
    TextFile file;  // closed on every way out
    file.setPlace(hooks.place);
    file.open(fileName);
    ReadDemoHeader(file, model);
    if (hooks.headerRead) hooks.headerRead();
}

void ReadDemoFile(const std::string& fileName, DemoModel& model, const DemoReadHooks& hooks, DemoSourceLines* lines) {
    TextFile file;
    file.setPlace(hooks.place);
    // A file that does not open is reported as such, and nothing is finished.
    file.open(fileName);

    TStringCollection namesRead;
    namesRead.checkIfExsists = true;
    auto finish = [&](bool complete) {
        file.close();
        if (hooks.finished) hooks.finished(complete);
    };
    try {
        ReadDemoHeader(file, model);
        if (hooks.headerRead) hooks.headerRead();
        model.FileSceneCount = file.readInteger();
        if (lines) lines->sceneCount = file.lastIntegerLine();
        PaddingLimit limit(file);
        // Stays open for the whole loop. A count of 0 or less reads no scene, so a scene the model
        // came with stays as it was.
        PaddingLimit::Count open(limit, model.FileSceneCount);
        for (int32_t i = 0; i < model.FileSceneCount; ++i) {
            limit.beforeRecord();
            if (lines && file.atEnd()) ++lines->paddedScenes;
            if (hooks.sceneStarting) hooks.sceneStarting();
            readScene(model, i, file, limit, namesRead, hooks, lines);
        }
        if (lines) {
            // Set only after the last scene; paddedScenes and paddedLayers are counted along the
            // way and so hold partial totals after an error.
            lines->paddedRecords = limit.padded();
            lines->paddedCountLine = limit.firstPaddedCountLine();
        }
    } catch (...) {
        // Also reached when a hook throws. The success call stands outside the try block, so a
        // throw from the finished hook there cannot have it called twice.
        finish(false);
        throw;
    }
    finish(true);
}

void ReadDemoAsPlayer(const std::string& fileName, DemoModel& model, const DemoReadHooks& hooks, DemoSourceLines* lines) {
    model = DemoModel();
    model.AddScene("New Scene");
    if (hooks.headerRead) ReadDemoHeader(fileName, model, hooks);  // heeds headerRead and place alone
    ReadDemoFile(fileName, model, hooks, lines);
}

const DemoSourceLines::Scene* DemoSourceLines::scene(int32_t index) const {
    return index >= 0 && static_cast<size_t>(index) < scenes.size() ? &scenes[static_cast<size_t>(index)] : nullptr;
}

const DemoSourceLines::Layer* DemoSourceLines::layer(int32_t sceneIndex, int32_t layerIndex) const {
    const Scene* s = scene(sceneIndex);
    // Checked against the scene's own count, since the list is flat: with 2 layers in scene 0,
    // index 2 would reach scene 1's first layer.
    if (!s || layerIndex < 0 || static_cast<uint32_t>(layerIndex) >= s->layers) return nullptr;
    return &layers[s->firstLayer + static_cast<uint32_t>(layerIndex)];
}

std::span<const int32_t> DemoSourceLines::blocks(int32_t sceneIndex) const {
    const Scene* s = scene(sceneIndex);
    // The span looks into blockLines itself, so it may dangle once that list grows.
    return s ? std::span<const int32_t>(blockLines).subspan(s->firstBlock, s->blocks) : std::span<const int32_t>();
}

std::span<const int32_t> DemoSourceLines::script(int32_t sceneIndex, int32_t layerIndex) const {
    const Layer* l = layer(sceneIndex, layerIndex);
    return l ? std::span<const int32_t>(scriptLines).subspan(l->firstScript, l->scriptCount) : std::span<const int32_t>();
}

std::span<const int32_t> DemoSourceLines::plugins(int32_t sceneIndex, int32_t layerIndex) const {
    const Layer* l = layer(sceneIndex, layerIndex);
    return l ? std::span<const int32_t>(pluginLines).subspan(l->firstPlugin, l->pluginCount) : std::span<const int32_t>();
}
