// sound_file.h: reads a music file, or a byte range of it, into memory. Internal to the audio layer.
//
// Paths are relative to the working directory and found as platform/files/find_file.h finds
// them (a backslash is a separator; on Linux a name in another case stands in for a missing one). Decoders read
// from the bytes in memory, so they never touch the file system while the audio thread runs.
#pragma once

#include <cstdint>
#include <string>

// The bytes [offset, offset + length) of the file; length 0 reads to the end. False when the
// file cannot be read, the range is negative, or it holds no byte; then `whyNot`, when given,
// says which ("not found", "a directory, not a file", "an empty file", ...).
bool ReadSoundFile(const char* path, int64_t offset, int64_t length, std::string& bytes,
                   std::string* whyNot = nullptr);
