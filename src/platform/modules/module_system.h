// module_system.h: what module_loader.cpp needs of the system's loader, one file per system
// (module_loader_posix.cpp, module_loader_win32.cpp). Internal to the platform layer.
#pragma once

#include <string>
#include <string_view>

#include "platform/modules/binary_header.h"

namespace module_system {
// The suffix of this system's libraries, and the other system's, which a demo written there uses.
extern const std::string_view kOwnSuffix;    // ".so" or ".dll"
extern const std::string_view kOtherSuffix;  // ".dll" or ".so"
// Why the file at `path` is not handed to the system's loader, or "" when it may be.
std::string WhyNotLoadable(const std::string& path);
// Why a file with this header is no library this player loads (no header, the other system's,
// another machine's), in words; "" when its header fits.
std::string WhyNotForThisPlayer(const BinaryHeader& header);
// How much of a file's start tells what it is: its headers lie there in every file the
// compilers make.
constexpr size_t kHeaderBytes = 4096;
// Windows only: the system's message for an error code about `file`, its placeholders filled.
std::string SystemMessage(unsigned long code, std::string_view file);
// Loads the library at `path` (as ModuleLoadPath gives it), checked first; null with `reason`
// set when it does not.
void* Open(const std::string& path, std::string& reason);
}  // namespace module_system
