// release_archive_check.h: a release archive (zip, tar, tar.gz) from arbitrary bytes, unpacked as
// the release check unpacks it, and what must hold whatever it holds.
//
//     std::string broken = CheckReleaseArchive(bytes, size);   // "" when every check held
//
// Each input is unpacked into a private folder of its own inside a folder made for the checks,
// with a small limit on what it may unpack to. A refusal is one line naming the entry it refuses
// or saying the archive cannot be read; whatever the archive holds, nothing lands outside its
// folder, no link there points out of it, and what was unpacked stays within the limit.
// Crashes, leaks and undefined behaviour are for the sanitizers to find.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

// What the checks let one archive unpack to: far above what an input of the fuzzer's length
// makes of real files, far below what a claimed size or a hole could ask for.
inline constexpr uint64_t kCheckedUnpackBytes = uint64_t{64} << 20;

std::string CheckReleaseArchive(const uint8_t* data, size_t size);
