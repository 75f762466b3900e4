// demo_model.h: a demo as data: the five header texts and the scenes, as the demo file holds them.
//
//     DemoModel model;
//     ReadDemoAsPlayer("data/demo.file", model);  // model/demo_reader.h: the player's first scene
//                                                 // "New Scene", which the file's first takes over
//     CompileDemo(model, "data/demo.file");
//     for (const auto& scene : model.Scenes) ...
//
// A demo is an ordered list of scenes; a scene has layers and time blocks (model/scene.h); a
// layer owns one effect (model/fx.h). Nothing here loads a plug-in, plays music or draws: the
// player's TDemo (playback/demo.h) holds one model and adds the services that play it.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "model/fx.h"
#include "model/scene.h"

using ADemoScenes = std::vector<std::unique_ptr<TDemoScene>>;

struct DemoModel {
    ADemoScenes Scenes;  // in demo order

    // The header: five lines at the top of the file.
    std::string HeaderText1;       // held, never used
    std::string MusicFile;         // the demo music
    std::string LoadingMusicFile;  // the music while loading
    std::string LoadingText;       // shown on the loading screen
    std::string HeaderText5;       // held, never used

    int32_t FileSceneCount = 0;  // the scene count the file gives

    int32_t SceneCount() const { return static_cast<int32_t>(Scenes.size()); }
    void AddScene(std::string_view name);  // the new scene comes with one layer "New Layer"
    // Every scene, layer and effect copied as it stands, compiled or not: for a thread that
    // reads the demo while another plays it. (The scenes are owned, so the model itself does
    // not copy.)
    DemoModel copy() const;
};

// Compiles the effect of one layer against the demo's budget and marks it compiled. An effect
// that would cost more than what is left of the budget is an error of the demo file:
// DemoFileError("<fileName>: scene S, layer K: <what it costs>"), the effect left as it was.
// fileName is the file as messages name it: a demo built from a source goes by the source's name.
void CompileLayer(DemoModel& model, int32_t scene, int32_t layer, CompileBudget& budget, const std::string& fileName);
// What CompileDemo tells its caller as it walks the demo, while what was compiled is still in
// the cache; each may be empty.
struct CompileHooks {
    std::function<void(int32_t scene, int32_t layer)> layerCompiled;  // right after the layer
    std::function<void(int32_t scene)> sceneCompiled;                 // right after its last layer
};
// Every layer of every scene in order, with one budget: what preparing a demo compiles. An
// error (CompileLayer's) stops the walk at its layer, which no hook hears of.
void CompileDemo(DemoModel& model, const std::string& fileName, const CompileHooks& hooks = {});
