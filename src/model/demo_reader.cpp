// The demo file reader: the header, then every scene with its blocks and layers, each layer
// with its effect. Every value's reading rules are TextFile's.
#include <algorithm>

#include "common/text_file.h"
#include "model/demo.h"
#include "model/padding_limit.h"

void TDemo::ReadHeader(TextFile& file) {
    file.readString(HeaderText1);
    file.readString(MusicFile);
    file.readString(LoadingMusicFile);
    file.readString(LoadingText);
    file.readString(HeaderText5);
    // Read twice (by LoadHeader and LoadFromFile), the loading music is started only once.
    if (!LoadingMusicFile.empty() && LoadingMusicFile != Sound.FileName()) {
        Sound.Load(LoadingMusicFile);
        Sound.Play();
    }
}

void TDemo::LoadHeader(const std::string& fileName) {
    TextFile file;  // closed on every way out
    file.open(fileName);
    ReadHeader(file);
}

namespace {
bool anyPluginNames(const TDemo& demo) {
    for (const auto& scene : demo.Scenes)
        for (const auto& layer : scene->Layers)
            if (layer->Effect.Plugins.Count() > 0) return true;
    return false;
}

// `namesRead` collects every plug-in name of the effects read, each once, in the order met.
void readScene(TDemo& demo, int32_t index, TextFile& file, PaddingLimit& limit, TStringCollection& namesRead) {
    // The first scene and the first layer of each scene exist already (AddScene made them) and
    // take the names from the file; a demo that lacks them gets them added instead.
    TDemoScene* scene;
    const std::string_view name = file.readStringView();  // used before the next read
    if (index == 0 && !demo.Scenes.empty()) {
        scene = demo.Scenes[0].get();
        scene->Name = name;
    } else {
        demo.AddScene(name);
        scene = demo.Scenes.back().get();
    }

    // Lists are given room from their counts up front, but for no more than 1024 records: every
    // record takes lines of the file, so only a count that the file's end cuts short can leave
    // room unused.
    const int32_t blocks = file.readInteger();
    scene->Blocks.reserve(scene->Blocks.size() + static_cast<size_t>(std::clamp(blocks, 0, 1024)));
    {
        PaddingLimit::Count open(limit, blocks);
        for (int32_t b = 0; b < blocks; ++b) {
            limit.beforeRecord();
            const int32_t start = file.readInteger();
            const int32_t end = file.readInteger();
            scene->AddBlock(start, end);
        }
    }

    const int32_t layers = file.readInteger();
    scene->Layers.reserve(static_cast<size_t>(std::clamp(layers, 1, 1024)));
    PaddingLimit::Count open(limit, layers);
    for (int32_t k = 0; k < layers; ++k) {
        limit.beforeRecord();
        const std::string_view layerName = file.readStringView();
        if (k == 0 && !scene->Layers.empty())
            scene->Layers[0]->Name = layerName;
        else
            scene->AddLayer(layerName);
        TFX& effect = (k == 0 ? scene->Layers.front() : scene->Layers.back())->Effect;
        effect.LoadFromText(file, &limit);
        for (int32_t i = 0; i < effect.Plugins.Count(); ++i) namesRead.Add(effect.Plugins.Items()[i]);
    }
}
}  // namespace

void TDemo::LoadFromFile(const std::string& fileName) {
    fileName_ = fileName;
    TextFile file;
    // A file that does not open is reported as such, and nothing of the demo is finished.
    file.open(fileName);

    // Whatever ends the reading, the file is closed, the demo music opened and the plug-ins
    // named so far loaded before the error goes on.
    //
    // The registry ignores a name offered before, so when no effect held a name before the
    // reading, offering the names met while reading, each once, loads the same modules in the
    // same order as LoadPlugins walking the whole demo again, which on a large demo costs a
    // good part of the reading. An error may stop the reading inside an effect, past names not
    // yet collected: then the walk is made.
    TStringCollection namesRead;
    namesRead.checkIfExsists = true;
    const bool onlyNamesRead = !anyPluginNames(*this);
    auto finish = [&](bool complete) {
        file.close();
        if (!MusicFile.empty()) Sound.Load(MusicFile);  // opened, started by the first frame
        if (complete && onlyNamesRead)
            for (int32_t i = 0; i < namesRead.Count(); ++i) PluginRegistry.Add(namesRead.Items()[i]);
        else
            LoadPlugins();
    };
    try {
        ReadHeader(file);
        FileSceneCount = file.readInteger();
        PaddingLimit limit(file);
        PaddingLimit::Count open(limit, FileSceneCount);
        for (int32_t i = 0; i < FileSceneCount; ++i) {
            limit.beforeRecord();
            DrawLoadingProgress("");  // before the scene is read
            readScene(*this, i, file, limit, namesRead);
        }
    } catch (...) {
        finish(false);
        throw;
    }
    finish(true);
}

void TDemo::LoadPlugins() {
    for (const auto& scene : Scenes)
        for (const auto& layer : scene->Layers) {
            const TStringCollection& names = layer->Effect.Plugins;
            for (int32_t i = 0; i < names.Count(); ++i) PluginRegistry.Add(names.Items()[i]);
        }
}
