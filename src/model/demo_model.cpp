/*
 * Builds, copies and compiles the scenes of a demo held as data. The compile walk goes through
 * scenes and layers in order and hands one budget from layer to layer, so what an early layer uses
 * up is missing for the later ones.
 */
#include "model/demo_model.h"

#include <stdexcept>

#include "common/demo_file_error.h"

void DemoModel::AddScene(std::string_view name) {
    auto scene = std::make_unique<TDemoScene>();
    scene->Name = name;
    scene->AddLayer("New Layer");
    Scenes.push_back(std::move(scene));
}

DemoModel DemoModel::copy() const {
    DemoModel copy;
    copy.HeaderText1 = HeaderText1;
    copy.MusicFile = MusicFile;
    copy.LoadingMusicFile = LoadingMusicFile;
    copy.LoadingText = LoadingText;
    copy.HeaderText5 = HeaderText5;
    copy.FileSceneCount = FileSceneCount;
    copy.Scenes.reserve(Scenes.size());
    for (const auto& scene : Scenes) {
        auto& to = *copy.Scenes.emplace_back(std::make_unique<TDemoScene>());
        to.Name = scene->Name;
        to.Blocks = scene->Blocks;
        to.Layers.reserve(scene->Layers.size());
        // Each layer is cloned into an allocation of its own, so the copy and the original share
        // no layer.
        for (const auto& layer : scene->Layers) to.Layers.push_back(std::make_unique<TDemoLayer>(*layer));
    }
    return copy;
}

void CompileLayer(DemoModel& model, int32_t scene, int32_t layer, CompileBudget& budget, const std::string& fileName) {
    TFX& effect = model.Scenes[scene]->Layers[layer]->Effect;
    try {
        effect.Compile(budget);
    } catch (const std::length_error& e) {
        // The effect's error tells only what it costs; its place in the demo is added here.
        throw DemoFileError(fileName, "scene " + std::to_string(scene) + ", layer " + std::to_string(layer) + ": " +
                                          e.what());
    }
    // Reached only when compiling succeeded, so a failed effect stays unmarked and can be compiled
    // again.
    effect.MarkCompiled();
}

void CompileDemo(DemoModel& model, const std::string& fileName, const CompileHooks& hooks) {
    CompileBudget budget;
    for (int32_t i = 0; i < model.SceneCount(); ++i) {
        for (int32_t k = 0; k < model.Scenes[i]->LayerCount(); ++k) {
            CompileLayer(model, i, k, budget, fileName);
            if (hooks.layerCompiled) hooks.layerCompiled(i, k);
        }
        if (hooks.sceneCompiled) hooks.sceneCompiled(i);
    }
}
