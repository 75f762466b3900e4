// demo_writer.h: writes a DemoModel as a demo file, the reader's counterpart.
//
//     std::string text = WriteDemoFile(model);   // throws std::invalid_argument (see below)
//     // ReadDemoFile of these bytes, into an empty DemoModel, gives `model` back
//
// One model gives one file: lines end in LF, numbers are decimal, each list is its count N, the
// N lines and one empty line, the flags are 0 or 1. What the model holds is written as it
// stands, with these two exceptions, which follow the reader's rules:
//   - a model without scenes is written with its FileSceneCount when that is below 0 (the file's
//     count, which the reader keeps), and with 0 otherwise; a model with scenes, with their
//     number. (The player's own model starts with a scene "New Scene": write a model read into
//     an empty DemoModel.)
//   - a scene without layers is written with a layer count of 0; the reader then gives it one
//     empty layer named "New Layer", as it does for every such file.
// A variable list with Count() -1 is written with the count -1.
//
// Texts are bytes, written as they are. A text holding a line feed, a carriage return or 0x1A
// (it would end its line, or the file) and an empty line in a list (the reader would drop it)
// throw std::invalid_argument; no model the reader makes holds either.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "model/demo_model.h"

// What one written line holds, for a caller that maps the lines back to where their values came
// from (a demo source). Indexes count from 0; those that do not apply are -1.
struct DemoFileLine {
    enum class Part : uint8_t {
        Header,         // item: 0 to 4, the five header texts
        SceneCount,
        SceneName,      // scene
        BlockCount,     // scene
        BlockStart,     // scene, item: the block
        BlockEnd,       // scene, item: the block
        LayerCount,     // scene
        LayerName,      // scene, layer
        VariableCount,  // scene, layer
        Variable,       // scene, layer, item: the variable; one of its twelve lines
        ListCount,      // scene, layer, list
        ListItem,       // scene, layer, list, item: the line of the list
        ListEnd,        // scene, layer, list: the empty line after the list
    };
    enum class List : uint8_t { None, Script, Plugins, Loading };
    Part part = Part::Header;
    List list = List::None;
    int32_t scene = -1;
    int32_t layer = -1;
    int32_t item = -1;
};

// The file's bytes. `lines`, when given, gets one entry per line written, in order (line n of the
// file is lines[n - 1]).
std::string WriteDemoFile(const DemoModel& model, std::vector<DemoFileLine>* lines = nullptr);
