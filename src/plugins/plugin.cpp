#include "plugins/plugin.h"

#include <cstring>
#include <type_traits>

#include "platform/modules/module_loader.h"

// On 32-bit Windows every export is called as stdcall, the callee popping its argument; a plain C
// call would leave the stack 4 bytes off after each plug-in call. (Elsewhere the two are one.)
#if defined(_WIN32) && defined(__i386__)
static_assert(std::is_same_v<Vantor2Entry, void(__attribute__((stdcall)) *)(const char*)> &&
                  !std::is_same_v<Vantor2Entry, void (*)(const char*)>,
              "the plug-in calls must use the stdcall convention");
#endif

namespace {
Vantor2Entry lookUp(void* module, const char* name) {
    return reinterpret_cast<Vantor2Entry>(ModuleSymbol(module, name));
}
}  // namespace

bool TPlugin::LoadModule(std::string_view fileName, const ModuleCopier& copier) {
    return LoadModuleFrom(fileName, fileName, copier);
}

bool TPlugin::LoadModuleFrom(std::string_view path, std::string_view name, const ModuleCopier& copier) {
    Handle = OpenModule(path, &loadError_, copier);
    if (!Handle) {
        isloaded_ = false;
        return false;
    }
    ExecuteEntry = lookUp(Handle, "ExecuteDLL");
    InitEntry = lookUp(Handle, "InitDLL");
    FreeEntry = lookUp(Handle, "FreeDLL");
    SetTimeEntry = lookUp(Handle, "setTimeDLL");
    BlockInfoEntry = lookUp(Handle, "getBlockInfo");
    ControllerEntry = lookUp(Handle, "AssignController");
    name_.assign(name);  // before InitDLL, so that a crash report can name the module
    Init("");
    isloaded_ = true;
    SendController("data/controllers.txt");
    return true;
}

void TPlugin::Free() {
    if (FreeEntry && isloaded_) call(FreeEntry, "FreeDLL", "");
    isloaded_ = false;
}

void TPlugin::growScratch(size_t size) { scratch_.resize(size + 64); }
