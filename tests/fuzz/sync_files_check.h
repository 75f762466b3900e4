// sync_files_check.h: a sync editor's project file or .track file from arbitrary bytes, and what
// must hold whatever they hold.
//
//     std::string broken = CheckSyncFiles(bytes, size);   // "" when every check held
//
// The first byte chooses the form (bit 0: a project's XML, or one .track file) and the tempo given
// beside it as the command line gives one (bits 1-3 the bpm, bits 4-6 the rows per beat, each
// from a table; 0 none). A .track file's name comes before its bytes, up to a NUL.
//
// A refusal is one DemoFileError of one line at the file, or at a line inside the text. What reads
// has track names of ours, each once, and keys on milliseconds of their own within the demo's
// time; written as a project at the tempo read, it reads back into the same tracks, with no key
// between rows. Crashes, leaks and undefined behaviour are for the sanitizers to find.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

std::string CheckSyncFiles(const uint8_t* data, size_t size);
