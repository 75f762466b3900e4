// controller_tracks.h: the controller tracks of a demo, as the demo source holds them
// ([[track]] tables) and as data/controllers.txt holds them, each written from the other.
//
//     std::vector<ControllerTrack> tracks;
//     ReadDemoSource("demo.toml", model, nullptr, &tracks);   // demo_source.h
//     std::string file = WriteControllersText(tracks);        // "track glow\n  0s  0  smooth\n..."
//     std::vector<ControllerTrack> back = ReadControllersFile("data/controllers.txt");
//     std::string toml = WriteTrackTables(back);               // "[[track]]\nname = \"glow\"\n..."
//
// Times are whole milliseconds, written as the source writes times ("4.5s", "1:02.5"); values
// are doubles, written in the fewest digits that read back as the same double, so a round trip
// keeps every key exactly. The file's reader is the SDK's (sdk/vantor2_controllers.h), the one
// every plug-in uses.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "demo_source/demo_source.h"
#include "vantor2_controllers.h"

struct ControllerKey {
    int32_t ms = 0;
    double value = 0;
    vantor2_ease ease = VANTOR2_LINEAR;
};

struct ControllerTrack {
    std::string name;
    std::vector<ControllerKey> keys;
    SourcePlace place;  // its table in the source, or its "track" line in the file (column 0)
};

// The name of an ease as the file and the source write it ("step", "linear", ...).
const char* EaseName(vantor2_ease ease);
// Whether `name` is a track name: letters, digits, '_', '.' and '-', at least one.
bool IsTrackName(std::string_view name);
// A value in the fewest digits that read back as the same double ("0.25", "-5", "1e-05").
std::string FormatTrackValue(double value);

// The text of data/controllers.txt for the tracks.
std::string WriteControllersText(const std::vector<ControllerTrack>& tracks);
// The tracks of a controller file. A missing file holds none; a file with a problem is refused
// with its first one (DemoFileError, common/demo_file_error.h): what does not read cannot be
// kept.
std::vector<ControllerTrack> ReadControllersFile(const std::string& path);
// The tracks as [[track]] tables of a demo source, each key on a line of its own.
std::string WriteTrackTables(const std::vector<ControllerTrack>& tracks);
// "dir/controllers.txt" beside "dir/demo.file" (or "controllers.txt" for "demo.file").
std::string ControllersPathBeside(const std::string& demoFile);
