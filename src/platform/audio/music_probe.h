// music_probe.h: what a music file holds, as the real sound library reads it, for tools that
// inspect a demo's music. The music player never asks.
//
//     const MusicFileProbe music = ProbeMusicFile("data\\music.ogg");
//     if (music.kind == MusicFileProbe::Kind::Stream && music.seconds > 0) ...   // a stream that ends
//
// The file is opened as streamOpen and songLoad would open it and decoded whole, on no device and
// touching no library object; the path's rules are theirs (platform/audio/sound_library.h).
#pragma once

#include <cstdint>
#include <string>
#include <vector>

struct MusicFileProbe {
    enum class Kind { None, Stream, Module };

    bool found = false;     // a regular file is there
    std::string path;       // the file found (platform/files/find_file.h), or the written path with slashes
    bool caseDiffers = false;  // found only by ignoring case, which only some systems do
    Kind kind = Kind::None;  // what the content opens as: streamOpen opens streams, songLoad modules
    std::string format;     // "Ogg Vorbis", "MPEG audio", "XM module", "XM module in a zip archive", ...
    double seconds = 0;     // one pass; 0 when unknown
    bool decodes = false;   // it opens and decodes from start to end
    std::string error;      // why it does not open or decode; empty when it does
};

MusicFileProbe ProbeMusicFile(const char* path);

// A note struck in a module's song: a cell whose note is a pitch (a note-off, cut or fade is no
// note), at its row of the sequence. Channels and instruments count from 1, as trackers show them
// (and as the pattern's instrument column writes them, where 0 means none).
struct ModuleNote {
    int32_t order = 0, row = 0;
    int32_t channel = 1;
    // The cell's own instrument, or, when it names none, the last one its channel was given
    // along the sequence (the one the note plays); 0 when the channel has been given none yet.
    int32_t instrument = 0;
};

// A module's rows in time, for times written in orders and rows or counted in its beats, and its
// notes, for keys that follow them.
struct ModuleRowTimes {
    std::string error;  // not empty: no module could be read from the file (why)
    // [order][row]: the second at which one pass of the song reaches that row of that order of
    // its sequence, as libopenmpt reckons it (every tempo and speed change followed). An order
    // that holds no pattern (a sequence marker) has no rows.
    std::vector<std::vector<double>> seconds;
    // The trackers' usual beat and bar: libopenmpt tells neither, so 4 and 16 rows.
    int rowsPerBeat = 4, rowsPerBar = 16;
    int32_t channels = 0;
    int32_t instruments = 0;  // its samples, for formats without instruments (MOD, S3M)
    std::vector<ModuleNote> notes;  // every note of the patterns along the sequence, row by row
};
// Reading every row costs the square of the song's length in libopenmpt, so the rows of the last
// few modules read are kept, by their bytes: asked again for a file that has not changed, from
// any thread, it answers without libopenmpt.
ModuleRowTimes ProbeModuleRows(const char* path);
