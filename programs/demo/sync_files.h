// sync_files.h: the files of the sync editors that demo makers keep their tracks in, read into
// controller tracks and written from them (`vantor2-demo import-sync` and `export-sync`).
//
//     SyncTiming timing{.bpm = 120};                          // rows per beat: 8 unless given
//     SyncTracks read = ReadSyncFile("demo.rocket", timing);  // or a folder of .track files
//     std::string xml = WriteSyncProject(read.tracks, timing, &notes);
//
// An editor counts rows; a row lasts 60000 / (bpm * rows per beat) ms, and a key at row r stands
// at that many ms times r, rounded to the nearest millisecond. The editors' four kinds of key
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
#include <vector>

#include "demo_source/controller_tracks.h"

struct SyncTiming {
    double bpm = 0;          // 0: not given
    double rowsPerBeat = 0;  // 0: not given (8, unless the file says)
};

struct SyncTracks {
    std::vector<ControllerTrack> tracks;
    SyncTiming timing;  // as used: given, or the file's, or the default rows per beat
};

// A project file (.rocket, XML) or a folder of .track files; `prefix` (without its '_') is what
// the folder's file names start with, "" to take each whole name.
SyncTracks ReadSyncFile(const std::string& path, SyncTiming given, const std::string& prefix = "");
// The <sync> form of the tracks; each key between rows gets a line in `notes`.
std::string WriteSyncProject(const std::vector<ControllerTrack>& tracks, const SyncTiming& timing,
                             std::vector<std::string>* notes);
// Whether this build reads the XML form (it needs the expat library, which some builds lack).
bool ReadsSyncXml();
