// demo_text.h: the one way tests and benchmarks make demo files: describe the demo, and the
// player's own writer (model/demo_writer.h) lays it out.
//
//     DemoText demo;
//     demo.scenes = {{.name = "Intro", .blocks = {{0, 1000}}, .layers = {{.script = {"cube 1,2"}, .plugins = {"cube.so"}}}}};
//     demo.write();                                    // data/demo.file
//
//     DemoText().scene("Run", 0, 100000, {"cube frame"}).write();  // one block, one layer, 'cube'
//
// Each layer has the given variables (name and values of slots 0 to LastIndex), script lines,
// plug-ins and loading lines (none unless given). Tests that need bytes no model gives (a
// reader's own tests) keep their literal text instead.
#pragma once

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "model/demo_model.h"

struct DemoText {
    struct Variable {
        std::string name;
        std::vector<std::string> values;  // slots 0, 1, ...; LastIndex is the last of them
        std::vector<std::string> sideTexts = {};  // the text before each value; held, never used
        bool flagA = false, flagB = false;        // held, never used
    };
    struct Layer {  // script and plug-ins first: {{"cube 1"}, {"cube"}} is a layer
        std::vector<std::string> script = {};
        std::vector<std::string> plugins = {};
        std::vector<Variable> variables = {};
        std::string name = "Layer";
        std::vector<std::string> loading = {};
    };
    struct Scene {
        std::string name = "Scene";
        std::vector<std::pair<int32_t, int32_t>> blocks = {};
        std::vector<Layer> layers = {};
    };
    std::string title = "Title";
    std::string music = {};
    std::string loadingMusic = {};
    std::string loadingText = "Loading";
    std::vector<Scene> scenes = {};

    // Appends a scene of one block and one layer whose lines go to `plugins`.
    DemoText& scene(const std::string& name, int32_t blockStart, int32_t blockEnd,
                    const std::vector<std::string>& lines, const std::vector<std::string>& plugins = {"cube"});

    DemoModel model() const;  // the demo as data; text() is what the writer makes of it
    std::string text() const;
    void write(const std::string& path = "data/demo.file") const;  // creates the file's folder; throws
                                                                   // std::runtime_error when it cannot
};
