// The module probe on Windows: the module is mapped without running any of its code
// (DONT_RESOLVE_DLL_REFERENCES: no DllMain, no constructors, no libraries it needs), so it can
// neither crash nor hang the caller, and its export table is read as GetProcAddress reads it.
// Unlike on Linux, a module whose own initialisation would crash or hang counts as loaded here;
// the player reports such a module when it loads it.
#include <windows.h>


#include <cerrno>
#include <cstring>

#include "platform/modules/module_loader.h"
#include "platform/modules/module_probe.h"
#include "platform/modules/module_system.h"

namespace {
// The player's check of the file first, so that the reasons are the player's.
HMODULE mapOnly(const char* path, std::string& whyNot) {
    whyNot = module_system::WhyNotLoadable(path);
    if (!whyNot.empty()) return nullptr;
    std::string windowsPath = path;
    for (char& c : windowsPath)
        if (c == '/') c = '\\';
    const UINT previousMode = SetErrorMode(SEM_FAILCRITICALERRORS | SEM_NOOPENFILEERRORBOX);
    HMODULE module = LoadLibraryExA(windowsPath.c_str(), nullptr, DONT_RESOLVE_DLL_REFERENCES);
    const DWORD error = GetLastError();
    SetErrorMode(previousMode);
    if (!module) whyNot = module_system::SystemMessage(error, path);
    return module;
}
}  // namespace

ModuleProbe ProbeModule(std::string_view writtenName, const std::vector<std::string>& exportNames, int, const char*) {
    ModuleProbe probe;
    const FoundFile file = FindModule(writtenName);
    probe.found = file.found;
    probe.path = file.path;
    probe.caseDiffers = file.caseDiffers;

    // OpenModule's path rules and reasons, with the mapping loader in place of the real one.
    SetExplainingModuleOpener([](const char* path, std::string& whyNot, void*) -> void* { return mapOnly(path, whyNot); },
                              nullptr);
    std::string why;
    void* module = OpenModule(writtenName, &why);
    SetModuleOpener(nullptr, nullptr);
    if (!module) {
        probe.outcome = ModuleProbe::Outcome::NotLoaded;
        probe.error = why;
        return probe;
    }
    probe.outcome = ModuleProbe::Outcome::Loaded;
    for (const std::string& name : exportNames)
        if (ModuleSymbol(module, name.c_str())) probe.exports.push_back(name);
    FreeLibrary(static_cast<HMODULE>(module));
    return probe;
}
