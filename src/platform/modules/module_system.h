// module_system.h: what module_loader.cpp needs of the system's loader, one file per system
// (module_loader_posix.cpp, module_loader_win32.cpp). Internal to the platform layer.
#pragma once

#include <string>
#include <string_view>

namespace module_system {
// The suffix of this system's libraries, and the other system's, which a demo written there uses.
extern const std::string_view kOwnSuffix;    // ".so" or ".dll"
extern const std::string_view kOtherSuffix;  // ".dll" or ".so"
// Why the file at `path` is not handed to the system's loader, or "" when it may be.
std::string WhyNotLoadable(const std::string& path);
// Loads the library at `path` (as ModuleLoadPath gives it), checked first; null with `reason`
// set when it does not.
void* Open(const std::string& path, std::string& reason);
}  // namespace module_system
