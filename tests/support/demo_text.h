// demo_text.h: writes small demo files for tests from a description.
//
//     DemoText demo;
//     demo.scenes = {{.name = "Intro", .blocks = {{0, 1000}}, .layers = {{.script = {"cube 1,2"}, .plugins = {"cube.so"}}}}};
//     writeFile("data/demo.file", demo.text());
//
// Each layer has the given variables (name and values of slots 0 to LastIndex), script lines and
// plug-ins, and no loading lines.
#pragma once

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

struct DemoText {
    struct Variable {
        std::string name;
        std::vector<std::string> values;  // slots 0, 1, ...; LastIndex is the last of them
    };
    struct Layer {
        std::string name = "Layer";
        std::vector<Variable> variables = {};
        std::vector<std::string> script = {};
        std::vector<std::string> plugins = {};
    };
    struct Scene {
        std::string name = "Scene";
        std::vector<std::pair<int32_t, int32_t>> blocks = {};
        std::vector<Layer> layers = {};
    };
    std::string title = "Title";
    std::string music = {};
    std::string loadingMusic = {};
    std::vector<Scene> scenes = {};

    std::string text() const;
};
