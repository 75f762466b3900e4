// Loading a demo as the player does: the demo file reader fills the model, and its hooks start
// the loading music, draw the loading frames, and open the demo music and load the plug-ins at
// the end.
#include <filesystem>
#include <system_error>
#include <utility>

#include "common/string_collection.h"
#include "model/demo_reader.h"
#include "playback/demo.h"
#include "renderers/loading_screen.h"

namespace {
// The header's lines of the two music files.
constexpr int32_t kMusicLine = 2;
constexpr int32_t kLoadingMusicLine = 3;
// Up to this size a demo file has its lines noted while it is read, when there is a report to
// make: it costs a few percent of the reading, which only files of tens of megabytes would feel.
constexpr uintmax_t kNoteLinesUpTo = uintmax_t{4} << 20;
}  // namespace

void TDemo::startLoadingMusic() {
    // The header is read twice (by LoadHeader and LoadFromFile); the loading music starts once.
    if (!Model.LoadingMusicFile.empty() && Model.LoadingMusicFile != Sound.FileName()) {
        Sound.Load(Model.LoadingMusicFile);
        reportMusic(Model.LoadingMusicFile, kLoadingMusicLine, "loading music");
        Sound.Play();
    }
}

void TDemo::ReadHeader(TextFile& file) {
    ReadDemoHeader(file, Model);
    startLoadingMusic();
}

void TDemo::LoadHeader(const std::string& fileName) {
    fileName_ = fileName;
    CurrentPluginCall.demoFile = fileName_.c_str();
    DemoReadHooks hooks;
    hooks.headerRead = [this] { startLoadingMusic(); };
    hooks.place = Report.place;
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
    CurrentPluginCall.demoFile = fileName_.c_str();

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
    hooks.place = Report.place;
    hooks.finished = [&](bool complete) {
        if (!Model.MusicFile.empty()) {
            Sound.Load(Model.MusicFile);  // opened, started by the first frame
            reportMusic(Model.MusicFile, kMusicLine, "music");
        }
        if (complete && onlyNamesRead)
            for (int32_t i = 0; i < namesRead.Count(); ++i) PluginRegistry.Add(namesRead.Items()[i]);
        else
            LoadPlugins();
        reportPlugins(firstModule);
    };
    DemoSourceLines* lines = nullptr;
    std::error_code error;
    if (Report.say && !sourceLinesRead_ && std::filesystem::file_size(fileName, error) <= kNoteLinesUpTo && !error) {
        sourceLines_ = std::make_unique<DemoSourceLines>();
        sourceLinesRead_ = true;
        lines = sourceLines_.get();
    }
    read(fileName, Model, hooks, lines);
}

void TDemo::LoadPlugins() {
    for (const auto& scene : Model.Scenes)
        for (const auto& layer : scene->Layers) {
            const TStringCollection& names = layer->Effect.Plugins;
            for (int32_t i = 0; i < names.Count(); ++i) PluginRegistry.Add(names.Items()[i]);
        }
}

DemoModel TDemo::ReplaceModel(DemoModel&& model) {
    DemoModel old = std::exchange(Model, std::move(model));
    plans_.clear();
    blockTexts_.clear();
    sourceLines_.reset();  // the lines of the old file
    sourceLinesRead_ = false;

    // What LoadPlugins does, each name offered once: the registry ignores names it has seen, and
    // asking it again for every layer's names costs a good part of a large demo's reload.
    const int32_t firstModule = PluginRegistry.ModuleCount();
    std::unordered_set<std::string_view> named;
    for (const auto& scene : Model.Scenes)
        for (const auto& layer : scene->Layers)
            for (int32_t i = 0; i < layer->Effect.Plugins.Count(); ++i)
                if (named.insert(layer->Effect.Plugins.Items()[i]).second) PluginRegistry.Add(layer->Effect.Plugins.Items()[i]);
    for (int32_t i = 0; i < PluginRegistry.ModuleCount(); ++i)
        PluginRegistry.SetRetired(i, !named.contains(PluginRegistry.Names.Items()[i]));
    reportPlugins(firstModule);

    noteMissedWords_ = static_cast<bool>(Report.say);
    for (int32_t i = 0; i < SceneCount(); ++i) RunScene(i);
    noteMissedWords_ = false;
    reportMissedWords();
    return old;
}

void TDemo::DrawLoadingProgress(std::string_view) {
    if (!HasRenderer || Model.FileSceneCount < 1) return;
    ++LoadSteps;
    DrawLoadingScreen(*Renderer, Model.LoadingText, ComputeLoadingProgress(LoadSteps, Model.FileSceneCount));
}
