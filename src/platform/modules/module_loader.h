// module_loader.h: loads plug-in libraries by the file names a demo file writes.
//
//     void* lib = OpenModule("plugins\\cube.dll");  // tries ./plugins/cube.dll, then ./plugins/cube.so
//     auto entry = reinterpret_cast<Vantor2Entry>(ModuleSymbol(lib, "ExecuteDLL"));
//
// Names are paths relative to the working directory; the system's library search path is never
// used. A backslash is a separator (demo files are also written on Windows). When the written
// path does not load, one retry uses this system's suffix: the other system's trailing suffix (any
// case) is replaced by it (".dll" by ".so" on Linux, ".so" by ".dll" on Windows), and a file name
// without an extension gets it appended. Each path is found as platform/files/find_file.h finds
// files: on Linux a file whose name differs in case only is taken where the written one is
// missing. Modules are never unloaded.
// A library cut short, whose program headers describe more than its file holds, is not loaded:
// dlopen would map the missing part and the process would die of SIGBUS on touching it.
#pragma once

#include <string>
#include <string_view>

#include "platform/files/find_file.h"

// The path that is handed to the loader for a written name ("cube" -> "./cube").
std::string ModuleLoadPath(std::string_view writtenName);
// The one retry path, or empty when the name gets none (on Linux "a.dll" -> "./a.so", "a" -> "./a.so").
std::string ModuleRetryPath(std::string_view writtenName);
// The retry path by another system's rules, for a tool that checks a release for that system
// (ownSuffix ".dll", otherSuffix ".so" for Windows).
std::string ModuleRetryPath(std::string_view writtenName, std::string_view ownSuffix, std::string_view otherSuffix);

// The file OpenModule loads first: the load path as found, else the retry path as found; not
// found, the load path.
FoundFile FindModule(std::string_view writtenName);

// Loads every path OpenModule tries from a copy that `copy` makes of it, so that the file under
// the written name may be rewritten while its code runs (a tool that reloads rebuilt plug-ins).
// `copy` returns the copy's path, or empty with the reason in `whyNot`; the copy is checked and
// loaded as the path would be, and errors name the path, not the copy. Empty: the paths
// themselves load.
struct ModuleCopier {
    std::string (*copy)(const std::string& path, std::string* whyNot, void* user) = nullptr;
    void* user = nullptr;
};

// Null when neither path loads; then `whyNot`, when given, says why for each path tried, as
// "./cube: No such file or directory; ./cube.so: undefined symbol: glBegin" (the loader's own
// words, or what the check of the file before loading found).
void* OpenModule(std::string_view writtenName, std::string* whyNot = nullptr, const ModuleCopier& copier = {});
// Null when the module itself lacks the export, even when a library it links has one.
void* ModuleSymbol(void* module, const char* name);

// Replaces the system loader under OpenModule, for a harness that must not load whatever a
// demo file names (the fuzzer): the opener is handed each path OpenModule would try and returns
// a handle or null. ModuleSymbol still goes to the system, so an opener returns null or a
// handle of the system loader. nullptr restores the system loader.
using ModuleOpener = void* (*)(const char* path, void* user);
void SetModuleOpener(ModuleOpener opener, void* user);
// The same for an opener that says why a path does not open: its reason stands after the path,
// as the system loader's does (with the plain opener it is "not loaded").
using ExplainingModuleOpener = void* (*)(const char* path, std::string& whyNot, void* user);
void SetExplainingModuleOpener(ExplainingModuleOpener opener, void* user);
