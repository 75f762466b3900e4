#include "platform/module_loader.h"

#include <algorithm>
#include <dlfcn.h>

namespace {
ModuleOpener g_opener = nullptr;
void* g_openerUser = nullptr;

void* openPath(const std::string& path) {
    if (g_opener) return g_opener(path.c_str(), g_openerUser);
    // Local binding: every plug-in exports the same six names, and none may capture another's.
    return dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
}

bool endsWithDll(std::string_view name) {
    if (name.size() < 4) return false;
    std::string_view tail = name.substr(name.size() - 4);
    return tail[0] == '.' && (tail[1] | 0x20) == 'd' && (tail[2] | 0x20) == 'l' && (tail[3] | 0x20) == 'l';
}
}  // namespace

std::string ModuleLoadPath(std::string_view writtenName) {
    std::string path(writtenName);
    std::replace(path.begin(), path.end(), '\\', '/');
    // dlopen searches the system's paths for a name without a slash; "./" keeps it relative.
    if (path.find('/') == std::string::npos) path.insert(0, "./");
    return path;
}

std::string ModuleRetryPath(std::string_view writtenName) {
    std::string path = ModuleLoadPath(writtenName);
    if (endsWithDll(path)) return path.replace(path.size() - 4, 4, ".so");
    const size_t fileStart = path.rfind('/') + 1;
    if (path.find('.', fileStart) == std::string::npos && fileStart < path.size()) return path + ".so";
    return {};
}

void* OpenModule(std::string_view writtenName) {
    if (writtenName.empty()) return nullptr;
    void* module = openPath(ModuleLoadPath(writtenName));
    if (!module) {
        std::string retry = ModuleRetryPath(writtenName);
        if (!retry.empty()) module = openPath(retry);
    }
    return module;
}

void SetModuleOpener(ModuleOpener opener, void* user) {
    g_opener = opener;
    g_openerUser = user;
}

void* ModuleSymbol(void* module, const char* name) { return module ? dlsym(module, name) : nullptr; }
