/*
 * Picks the controller text to check: tracks held by the input are rendered in memory, otherwise
 * ReadControllerText supplies it.
 */
#include "programs/inspect/tracks_input.h"

#include "demo_source/controller_tracks.h"

ControllerText ControllersFor(const DemoInput& input) {
    if (input.tracks().empty()) return ReadControllerText();
    ControllerText controllers;
    controllers.name = input.name();
    controllers.text = WriteControllersText(input.tracks());
    controllers.exists = true;
    // Adds one place per track, in track order, such as "demo.toml:12:3".
    for (const ControllerTrack& track : input.tracks())
        controllers.trackPlaces.push_back(input.name() + ":" + std::to_string(track.place.line) + ":" +
                                          std::to_string(track.place.column));
    return controllers;
}
