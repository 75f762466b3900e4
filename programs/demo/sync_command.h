// sync_command.h: `vantor2-demo import-sync` and `export-sync`, the sync editors' files
// (sync_files.h) turned into a demo's tracks and back.
//
//     vantor2-demo import-sync FILE.rocket|FOLDER [--bpm N] [--rows-per-beat N] [--prefix P] [-o OUT]
//         the tracks as [[track]] tables (standard output, or OUT ending in .toml, a new file)
//         or as a controller file (OUT ending in anything else: data/controllers.txt)
//     vantor2-demo export-sync SOURCE --bpm N [--rows-per-beat N] -o FILE.rocket
//         the tracks of a demo source, a controller file or a demo file (its controllers.txt)
#pragma once

#include <string>
#include <vector>

// Writes bytes to a path ("-": standard output) whole or not at all; says why when not.
using WriteOutputFunction = bool (*)(const std::string& path, const std::string& bytes);

// The exit status: 0 done, 1 refused or not written, 2 a wrong command line.
int RunSyncCommand(const std::string& command, const std::vector<std::string>& arguments, WriteOutputFunction write);
inline constexpr const char* kSyncUsage =
    "       vantor2-demo import-sync FILE.rocket|FOLDER [--bpm N] [--rows-per-beat N] [--prefix P] [-o OUT]\n"
    "                                                 a sync editor's tracks as [[track]] tables (OUT.toml) or controllers.txt\n"
    "       vantor2-demo export-sync SOURCE --bpm N [--rows-per-beat N] -o FILE.rocket\n"
    "                                                 a demo's tracks as a sync editor's project\n";
