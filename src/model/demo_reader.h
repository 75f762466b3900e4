// demo_reader.h: reads a demo file into a DemoModel, and does nothing else.
//
//     DemoModel model;
//     ReadDemoAsPlayer("data/demo.file", model);   // throws DemoFileError (common/demo_file_error.h)
//
// The reader opens no music, loads no plug-in and draws nothing. What a player does while a demo
// loads hangs on the hooks, which the reader calls at the moments that player acts:
//
//     DemoReadHooks hooks;
//     hooks.headerRead = [&] { startLoadingMusic(model.LoadingMusicFile); };
//     hooks.sceneStarting = [&] { drawLoadingFrame(); };
//     hooks.pluginNamed = [&](std::string_view name) { names.push_back(std::string(name)); };
//     hooks.finished = [&](bool complete) { openMusicAndLoadPlugins(complete); };
//     ReadDemoAsPlayer("data/demo.file", model, hooks);
//
// Every value's reading rules are TextFile's (common/text_file.h). A file that ends early reads
// as if padded with empty values, so the scenes, blocks, layers and variables it still announces
// are created empty; at most 1000 such records, past which the file is refused
// (model/padding_limit.h). The first scene and the first layer of each scene may exist already
// (AddScene makes them) and then take their names from the file.
#pragma once

#include <functional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "common/demo_file_error.h"
#include "model/demo_model.h"

class TextFile;

// Where the scenes' parts stand in the demo file (1-based lines), for messages about them; the
// header's five texts are lines 1 to 5. Indexes are those of the file's scenes and layers, which
// are the model's too. Parts that the file's end cut short stand on the line past its end. The
// lines are kept in a few flat lists, so that recording them costs no allocation per layer.
struct DemoSourceLines {
    struct Scene {
        int32_t name = 0;
        int32_t blockCount = 0;
        int32_t layerCount = 0;
        uint32_t firstBlock = 0, blocks = 0;  // in blockLines
        uint32_t firstLayer = 0, layers = 0;  // in layers
    };
    struct Layer {
        int32_t name = 0;
        uint32_t firstScript = 0, scriptCount = 0;  // in scriptLines
        uint32_t firstPlugin = 0, pluginCount = 0;  // in pluginLines
    };
    int32_t sceneCount = 0;
    std::vector<Scene> scenes;          // each scene of the file read
    std::vector<Layer> layers;          // every scene's layers, scene after scene
    std::vector<int32_t> blockLines;    // each block's start (its end is on the next line)
    std::vector<int32_t> scriptLines;   // each script line stored, layer after layer
    std::vector<int32_t> pluginLines;   // each plug-in name stored, layer after layer

    // What the file's end cut short: records created empty because the file ended before the
    // counts that announced them were read out. Records are scenes, blocks, layers and variables.
    int32_t paddedScenes = 0;
    int32_t paddedLayers = 0;
    int64_t paddedRecords = 0;     // all of them, scenes and layers included
    int32_t paddedCountLine = 0;  // the count that owed the first of them; 0 when none was padded

    // Null, or empty, for what the file did not reach.
    const Scene* scene(int32_t index) const;
    const Layer* layer(int32_t scene, int32_t layer) const;
    std::span<const int32_t> blocks(int32_t scene) const;
    std::span<const int32_t> script(int32_t scene, int32_t layer) const;   // by the MainStack's index
    std::span<const int32_t> plugins(int32_t scene, int32_t layer) const;  // by the Plugins' index
};

// Each hook may be empty.
struct DemoReadHooks {
    std::function<void()> headerRead;     // the header's five texts are in the model
    std::function<void()> sceneStarting;  // before each scene of the file is read
    // A plug-in name that no effect read so far has named, in the order met. It comes once
    // its effect is read, so an error inside an effect withholds that effect's names.
    std::function<void(std::string_view name)> pluginNamed;
    // The file is closed. Called when the reading is complete, and also when an input error
    // stops it, before the error leaves ReadDemoFile; not when the file does not open.
    std::function<void(bool complete)> finished;
    // How errors name a line of the file (0: the whole file). Empty: "<fileName>:<line>". A demo
    // built from a source hands in the source's places (demo_source/demo_input.h).
    DemoLinePlace place;
};

// The five header lines at the file's position.
void ReadDemoHeader(TextFile& file, DemoModel& model);
// The header alone, from the start of the file.
void ReadDemoHeader(const std::string& fileName, DemoModel& model, const DemoReadHooks& hooks = {});
// The whole file, the header again included. `lines`, when given, gets where each part stands
// (it costs a little memory per script line; the player does without).
void ReadDemoFile(const std::string& fileName, DemoModel& model, const DemoReadHooks& hooks = {},
                  DemoSourceLines* lines = nullptr);
// A demo read exactly as the player reads it as it starts, into `model` made afresh: the
// player's first scene, "New Scene" with its layer "New Layer" (which the file's first scene
// and layer take over), then the header alone and then the whole file, the header again
// included. headerRead comes after each reading of the header, so that what the player hangs
// on it (the loading music) comes before anything else is read; without a headerRead the
// header is not read alone, since nothing would hear of it.
void ReadDemoAsPlayer(const std::string& fileName, DemoModel& model, const DemoReadHooks& hooks = {},
                      DemoSourceLines* lines = nullptr);
