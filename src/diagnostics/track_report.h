// track_report.h: the controller tracks a demo's plug-ins will read, as the inspector lists them,
// and the problems it finds in them.
//
//     InspectOptions options;                                  // demo_report.h
//     options.controllers = ReadControllerText("data/controllers.txt");   // the default
//     DemoReport report = InspectDemo("data/demo.file", options);
//     for (const TrackReport& t : report.tracks) ...           // name, keys, first and last time, range
//
// The tracks are read by the SDK's library (sdk/vantor2_controllers.h), as every plug-in reads
// them. Problems: a line of the file that does not read (keys out of time order among them), a
// line of the demo that names a track ("@glow") the file lacks, and, in a demo whose lines name
// tracks at all, a track that no line names. All are warnings: the player plays on, and the
// plug-ins read what did read (a missing track as 0).
#pragma once

#include <cstdint>
#include <string>
#include <vector>

struct TrackReport {
    std::string name;
    std::string where;  // its "track" line, or its place in the demo source
    int32_t keys = 0;
    int32_t firstMs = 0, lastMs = 0;
    double low = 0, high = 0;  // the smallest and largest key value
    // Filled in by a program that read the track from a demo source, beside every time it wrote
    // in bars and beats or in orders and rows: the position of that time ("bar 7 beat 1",
    // "order 4 row 32"); empty where the source wrote seconds.
    std::string firstMusical, lastMusical;
    // How the source repeats the keys: at every step or at a module's notes.
    struct Repeat {
        enum class Kind { None, Steps, Notes } kind = Kind::None;
        double everyMs = 0;        // Steps
        std::string everyMusical;  // Steps: "1 beat", "2 bars", when written so
        std::string notesOf;       // Notes: "channel" or "instrument"
        int32_t number = 0;        // Notes: which, counted from 1
        bool hasFrom = false, hasTo = false;
        double fromMs = 0, toMs = 0;
        std::string fromMusical, toMusical;
    } repeat;
};

// What the plug-ins will read: the file's text, or the text built from a demo source's tracks.
struct ControllerText {
    std::string name = "data/controllers.txt";  // what problems call it
    std::string text;
    bool exists = false;  // no file: no tracks, no problem
    // Where each track stands when the text was built from a source (in the text's order); empty:
    // the text's own lines.
    std::vector<std::string> trackPlaces;
};

// The file as the plug-ins will read it (relative to the working directory).
ControllerText ReadControllerText(const std::string& path = "data/controllers.txt");
