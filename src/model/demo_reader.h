// demo_reader.h: reads a demo file into a DemoModel, and does nothing else.
//
//     DemoModel model;
//     model.AddScene("New Scene");
//     ReadDemoFile("data/demo.file", model);   // throws DemoFileError (common/demo_file_error.h)
//
// The reader opens no music, loads no plug-in and draws nothing. What a player does while a demo
// loads hangs on the hooks, which the reader calls at the moments that player acts:
//
//     DemoReadHooks hooks;
//     hooks.headerRead = [&] { startLoadingMusic(model.LoadingMusicFile); };
//     hooks.sceneStarting = [&] { drawLoadingFrame(); };
//     hooks.pluginNamed = [&](std::string_view name) { names.push_back(std::string(name)); };
//     hooks.finished = [&](bool complete) { openMusicAndLoadPlugins(complete); };
//     ReadDemoFile("data/demo.file", model, hooks);
//
// Every value's reading rules are TextFile's (common/text_file.h). A file that ends early reads
// as if padded with empty values, so the scenes, blocks, layers and variables it still announces
// are created empty; at most 1000 such records, past which the file is refused
// (model/padding_limit.h). The first scene and the first layer of each scene may exist already
// (AddScene makes them) and then take their names from the file.
#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "model/demo_model.h"

class TextFile;

// Where the scenes' parts stand in the demo file (1-based lines), for messages about them; the
// header's five texts are lines 1 to 5. Indexes are those of the file's scenes and layers, which
// are the model's too. Parts that the file's end cut short stand on the line past its end.
struct DemoSourceLines {
    struct Layer {
        int32_t name = 0;
        EffectLines effect;
    };
    struct Scene {
        int32_t name = 0;
        int32_t blockCount = 0;
        std::vector<int32_t> blocks;  // each block's start; its end is on the next line
        int32_t layerCount = 0;
        std::vector<Layer> layers;
    };
    int32_t sceneCount = 0;
    std::vector<Scene> scenes;

    // What the file's end cut short: records created empty because the file ended before the
    // counts that announced them were read out. Records are scenes, blocks, layers and variables.
    int32_t paddedScenes = 0;
    int32_t paddedLayers = 0;
    int64_t paddedRecords = 0;     // all of them, scenes and layers included
    int32_t paddedCountLine = 0;  // the count that owed the first of them; 0 when none was padded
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
};

// The five header lines at the file's position.
void ReadDemoHeader(TextFile& file, DemoModel& model);
// The header alone, from the start of the file.
void ReadDemoHeader(const std::string& fileName, DemoModel& model, const DemoReadHooks& hooks = {});
// The whole file, the header again included. `lines`, when given, gets where each part stands
// (it costs a little memory per script line; the player does without).
void ReadDemoFile(const std::string& fileName, DemoModel& model, const DemoReadHooks& hooks = {},
                  DemoSourceLines* lines = nullptr);
