// release_demo.h: what a release takes from a demo's folder, read once for every target.
//
//     ReleaseDemo demo = readReleaseDemo("my-demo");  // throws std::runtime_error: the source's or
//                                                     // the demo file's own error message
//     demo.plugins   // {"plugins/gradient.so", "plugins\\pulse.dll"}, as the demo names them
//
// A demo.toml in the folder is built into the demo file (and its tracks into controllers.txt)
// as `vantor2-demo build` builds them, and its [release] table becomes player.ini; without one,
// data/demo.file is taken as it is. The plug-in names are those the player loads, read from the
// demo file as the player reads it.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

struct ReleaseDemo {
    std::string folder;
    bool fromSource = false;
    std::string demoFile;         // the demo file's bytes, when built from the source
    std::string controllers;      // controllers.txt's text, when the source has tracks
    std::string playerIni;        // player.ini's text, when the source has a [release] table
    std::string title, note;      // the header's first and fifth texts
    std::string display;          // the [release] table's display (empty: the player's default)
    std::string aspect, vsync, choose;
    std::vector<std::string> plugins;  // in the order the player loads them
    int64_t time = 0;             // the source's (or demo file's) modification time, for the archives
    int64_t lengthMs = -1;        // when the demo ends by itself; -1 when it does not
};

ReleaseDemo readReleaseDemo(const std::string& folder);
