// sync_files.h: the files of the sync editors that demo makers keep their tracks in, read into
// controller tracks and written from them (`vantor2-demo import-sync` and `export-sync`).
//
//     SyncTiming timing{.bpm = 120};                          // rows per beat: 8 unless given
//     SyncTracks read = ReadSyncFile("demo.rocket", timing);  // or a folder of .track files
//     std::string xml = WriteSyncProject(read.tracks, timing, &notes);
//
// An editor counts rows, each at the time demo_source/sync_rows.h gives it. The editors' four kinds of key
// are ours in the same order (0 step, 1 linear, 2 smooth, 3 ramp). A key whose time falls on a
// row exactly comes back from a round trip as it was; one between rows is written at the nearest
// row, with a note.
//
// The project file is XML: the <sync> form (no tempo of its own: give it) and the <rootElement>
// form, whose rowsPerBeat and beatsPerMin stand in for what is not given. A folder holds one
// binary file per track, "<prefix>_<name>.track" with the name's other characters as "-xx" (hex):
// a little-endian 32-bit count, then per key a 32-bit row, a 32-bit float and a byte of its kind.
// An editor's group separator ':' becomes '.', since a track name is letters, digits, '_', '.'
// and '-'. Errors are DemoFileError, with the file and what was expected.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "demo_source/controller_tracks.h"
#include "demo_source/sync_rows.h"  // SyncTiming, and where each row stands

struct SyncTracks {
    std::vector<ControllerTrack> tracks;
    SyncTiming timing;  // as used: given, or the file's, or the default rows per beat
};

// A project file (.rocket, XML) or a folder of .track files; `prefix` (without its '_') is what
// the folder's file names start with, "" to take each whole name.
SyncTracks ReadSyncFile(const std::string& path, SyncTiming given, const std::string& prefix = "");
// The same for what was read already: a project file's text, and one .track file's bytes, whose
// name (its prefix and extension taken off) is `stem`; `path` names them in errors. A track file
// has no tempo of its own: the timing needs its bpm.
SyncTracks ReadSyncProject(const std::string& path, std::string_view text, SyncTiming given);
ControllerTrack ReadSyncTrack(const std::string& path, const std::string& stem, std::string_view bytes, const SyncTiming& timing);
// The <sync> form of the tracks; each key between rows gets a line in `notes`.
std::string WriteSyncProject(const std::vector<ControllerTrack>& tracks, const SyncTiming& timing,
                             std::vector<std::string>* notes);
// Whether this build reads the XML form (it needs the expat library, which some builds lack).
bool ReadsSyncXml();
