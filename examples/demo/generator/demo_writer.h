// demo_writer.h: writes a demo in the player's demo file format from plain data.
//
//     DemoFile demo{.title = "My demo", .music = "data/music.ogg"};
//     DemoLayer& layer = demo.scenes.emplace_back(DemoScene{.name = "Intro", .blocks = {{0, 1000}}})
//                            .layers.emplace_back(DemoLayer{.name = "Layer 1"});
//     layer.variables.push_back({"speed", {"2.5"}});
//     layer.plugins.push_back("cube");
//     layer.lines.push_back("cube speed[0]");
//     std::string text = WriteDemoFile(demo);
//
// Times of blocks are in hundredths of a second, both ends included. A variable holds one to four
// values; a script line refers to value k of variable v as "v[k]" and the player substitutes it.
// docs/demo-file.md describes the format in full.
#pragma once

#include <string>
#include <vector>

// Every member defaults to empty, so designated initialisers may leave any of them out.
struct DemoVariable {
    std::string name{};
    std::vector<std::string> values{};  // 1 to 4: slots 0 upwards
};

struct DemoLayer {
    std::string name{};
    std::vector<DemoVariable> variables{};
    std::vector<std::string> lines{};    // "<plug-in name> <arguments>"; "exit " ends the demo
    std::vector<std::string> plugins{};  // names of the plug-in libraries the lines use
};

struct DemoBlock {
    int start = 0;  // hundredths of a second
    int end = 0;
};

struct DemoScene {
    std::string name{};
    std::vector<DemoBlock> blocks{};
    std::vector<DemoLayer> layers{};
};

struct DemoFile {
    std::string title{};         // kept by the player, not shown
    std::string music{};         // played from the first frame on
    std::string loadingMusic{};  // played while the demo loads
    std::string loadingText{};   // shown on the loading screen
    std::string note{};          // kept by the player, not shown
    std::vector<DemoScene> scenes{};
};

// The file's text, lines ending in LF. Throws std::invalid_argument for what the format cannot
// hold: a line break inside a text, a variable without values or with more than four, an empty
// script line or plug-in name (the player would drop it, and the counts would no longer match).
std::string WriteDemoFile(const DemoFile& demo);
