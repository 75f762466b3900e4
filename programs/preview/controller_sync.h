// controller_sync.h: the controller tracks under the preview. The player hands every plug-in
// "data/controllers.txt" once, in AssignController; the preview hands it again, with the same
// text, whenever the file changes, so a track edited while the demo plays moves at once (the
// SDK's library reads the file anew on every call). A demo source that holds tracks writes the
// file first, as `vantor2-demo build` would.
//
//     ControllerSync tracks;                            // reads data/controllers.txt
//     if (tracks.refresh()) tracks.reassign(registry);  // on a change the watch reports
//     ControllerSync::writeTracks(sourceTracks, problem);  // a source's tracks, to the file
//     vantor2_track* glow = tracks.track("glow");       // for the overlay's curves
#pragma once

#include <string>
#include <vector>

#include "vantor2_controllers.h"

class TPlugins;
struct ControllerTrack;

class ControllerSync {
public:
    static constexpr const char* kPath = "data/controllers.txt";  // what AssignController sends

    ControllerSync();
    ~ControllerSync();
    ControllerSync(const ControllerSync&) = delete;
    ControllerSync& operator=(const ControllerSync&) = delete;

    // Reads the file again; true when its text differs from the last reading.
    bool refresh();
    // Writes the tracks to the file when the text differs from what it holds; true when it
    // wrote (refresh then reads it). False with `problem` set when it cannot.
    static bool writeTracks(const std::vector<ControllerTrack>& tracks, std::string& problem);
    // AssignController with the file's path to every loaded plug-in that is not retired.
    static void reassign(TPlugins& registry);

    // The tracks as last read, for drawing them (the set says nothing on standard error).
    const vantor2_controllers* tracks() const { return set_; }
    vantor2_track* track(const char* name) { return vantor2_controllers_track(set_, name); }

private:
    vantor2_controllers* set_;
    std::string text_;  // of the last reading
    bool exists_ = false;
};
