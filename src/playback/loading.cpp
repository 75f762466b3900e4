// Loading a demo as the player does: the demo file reader fills the model, and its hooks start
// the loading music, draw the loading frames, and open the demo music and load the plug-ins at
// the end.
#include <utility>

#include "common/string_collection.h"
#include "model/demo_reader.h"
#include "playback/demo.h"
#include "playback/load_findings.h"
#include "renderers/loading_screen.h"

namespace {
// The header's lines of the two music files.
constexpr int32_t kMusicLine = 2;
constexpr int32_t kLoadingMusicLine = 3;
}  // namespace

void TDemo::startLoadingMusic() {
    // The header is read twice (by LoadHeader and LoadFromFile); the loading music starts once.
    if (!Model.LoadingMusicFile.empty() && Model.LoadingMusicFile != Sound.FileName()) {
        Sound.Load(Model.LoadingMusicFile);
        findings_->music(Model.LoadingMusicFile, kLoadingMusicLine, "loading music");
        Sound.Play();
    }
}

void TDemo::ReadHeader(TextFile& file) {
    ReadDemoHeader(file, Model);
    startLoadingMusic();
}

void TDemo::LoadHeader(const std::string& fileName) {
    fileName_ = fileName;
    pluginCallInProgress().demoFile = fileName_.c_str();
    DemoReadHooks hooks;
    hooks.headerRead = [this] { startLoadingMusic(); };
    hooks.place = findings_->report().place;
    ReadDemoHeader(fileName, Model, hooks);
}

namespace {
bool anyPluginNames(const DemoModel& model) {
    for (const auto& scene : model.Scenes)
        for (const auto& layer : scene->Layers)
            if (layer->Effect.Plugins.Count() > 0) return true;
    return false;
}
}  // namespace

void TDemo::LoadFromFile(const std::string& fileName) { readFile(fileName, ReadDemoFile); }

// LoadHeader's read is LoadFromFile's with only its headerRead and place, which is how the
// model's read as the player starts reads the header alone.
void TDemo::Load(const std::string& fileName) { readFile(fileName, ReadDemoAsPlayer); }

void TDemo::readFile(const std::string& fileName, ModelRead read) {
    fileName_ = fileName;
    pluginCallInProgress().demoFile = fileName_.c_str();

    // Whatever ends the reading, the file is closed, the demo music opened and the plug-ins
    // named so far loaded before the error goes on.
    //
    // The registry ignores a name offered before, so when no effect held a name before the
    // reading, offering the names met while reading, each once, loads the same modules in the
    // same order as LoadPlugins walking the whole demo again, which on a large demo costs a
    // good part of the loading. An error may stop the reading inside an effect, past names not
    // yet offered: then the walk is made.
    TStringCollection namesRead;
    const bool onlyNamesRead = !anyPluginNames(Model);
    const int32_t firstModule = PluginRegistry.ModuleCount();
    DemoReadHooks hooks;
    hooks.headerRead = [this] { startLoadingMusic(); };
    hooks.sceneStarting = [this] { DrawLoadingProgress(""); };  // before the scene is read
    hooks.pluginNamed = [&namesRead](std::string_view name) { namesRead.Add(name); };
    hooks.place = findings_->report().place;
    hooks.finished = [&](bool complete) {
        if (!Model.MusicFile.empty()) {
            Sound.Load(Model.MusicFile);  // opened, started by the first frame
            findings_->music(Model.MusicFile, kMusicLine, "music");
        }
        if (complete && onlyNamesRead)
            for (int32_t i = 0; i < namesRead.Count(); ++i) PluginRegistry.Add(namesRead.Items()[i]);
        else
            LoadPlugins();
        findings_->plugins(firstModule);
    };
    read(fileName, Model, hooks, findings_->linesToNote(fileName));
}

void TDemo::LoadPlugins() {
    for (const auto& scene : Model.Scenes)
        for (const auto& layer : scene->Layers) {
            const TStringCollection& names = layer->Effect.Plugins;
            for (int32_t i = 0; i < names.Count(); ++i) PluginRegistry.Add(names.Items()[i]);
        }
}

DemoModel TDemo::replaceModel(DemoModel&& model) {
    DemoModel old = std::exchange(Model, std::move(model));
    plans_.clear();
    findings_->forgetLines();  // the lines of the old file

    // What LoadPlugins does, each name offered once: the registry ignores names it has seen, and
    // asking it again for every layer's names costs a good part of a large demo's reload.
    const int32_t firstModule = PluginRegistry.ModuleCount();
    std::unordered_set<std::string_view> named;
    for (const auto& scene : Model.Scenes)
        for (const auto& layer : scene->Layers)
            for (int32_t i = 0; i < layer->Effect.Plugins.Count(); ++i)
                if (named.insert(layer->Effect.Plugins.Items()[i]).second) PluginRegistry.Add(layer->Effect.Plugins.Items()[i]);
    for (int32_t i = 0; i < PluginRegistry.ModuleCount(); ++i)
        PluginRegistry.setRetired(i, !named.contains(PluginRegistry.Names.Items()[i]));
    findings_->plugins(firstModule);

    findings_->beginMissedWords();
    for (int32_t i = 0; i < SceneCount(); ++i) RunScene(i);
    findings_->endMissedWords();
    return old;
}

void TDemo::DrawLoadingProgress(std::string_view) {
    if (!Renderer || Model.FileSceneCount < 1) return;
    ++LoadSteps;
    DrawLoadingScreen(*Renderer, Model.LoadingText, ComputeLoadingProgress(LoadSteps, Model.FileSceneCount));
}
