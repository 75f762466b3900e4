// save_tracks.h: controller tracks written into a demo source's [[track]] tables, every other
// line of the source as it was (what the preview's link to a sync editor saves).
//
//     std::vector<std::string> notes;
//     std::string saved = WriteTracksIntoSource(text, editorTracks, notes);
//
// A table of the same name gets the track's keys in place of its `keys` array; a track the source
// lacks is added at its end as a table of its own; a table whose keys repeat (`repeat`) is left as
// it is, with a note, since its keys are not what it writes. Tables of other tracks, comments,
// blank lines and the rest of the source keep their text to the byte.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "demo_source/controller_tracks.h"

// Where a source's [[track]] tables stand, by byte offsets into its text.
struct SourceTrackTable {
    std::string name;
    size_t keysBegin = std::string::npos;  // the '[' of its keys array; npos: none
    bool repeats = false;  // its keys repeat (repeat or notes), so they stand where no editor row is
};

// The tables of a source that reads as TOML; throws DemoSourceError when it does not.
std::vector<SourceTrackTable> FindSourceTrackTables(std::string_view text, const std::string& name);
// The source with the tracks written in; `notes` gets a line for each table left as it was.
std::string WriteTracksIntoSource(std::string_view text, const std::vector<ControllerTrack>& tracks,
                                  std::vector<std::string>& notes, const std::string& name = "demo.toml");
