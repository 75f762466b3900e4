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
Vantor2Entry lookUp(void* module, PluginExport which) {
    return reinterpret_cast<Vantor2Entry>(ModuleSymbol(module, PluginExportName(which)));
}
}  // namespace

bool TPlugin::LoadModule(std::string_view fileName, const ModuleCopier& copier) {
    return loadModuleFrom(fileName, fileName, copier);
}

bool TPlugin::loadModuleFrom(std::string_view path, std::string_view name, const ModuleCopier& copier) {
    Handle = OpenModule(path, &loadError_, copier);
    if (!Handle) {
        isloaded_ = false;
        return false;
    }
    ExecuteEntry = lookUp(Handle, PluginExport::Execute);
    InitEntry = lookUp(Handle, PluginExport::Init);
    FreeEntry = lookUp(Handle, PluginExport::Free);
    SetTimeEntry = lookUp(Handle, PluginExport::SetTime);
    BlockInfoEntry = lookUp(Handle, PluginExport::BlockInfo);
    ControllerEntry = lookUp(Handle, PluginExport::AssignController);
    name_.assign(name);  // before InitDLL, so that a crash report can name the module
    Init("");
    isloaded_ = true;
    SendController("data/controllers.txt");
    return true;
}

void TPlugin::Free() {
    if (FreeEntry && isloaded_) call(FreeEntry, PluginExportName(PluginExport::Free), "");
    isloaded_ = false;
}

Vantor2Entry TPlugin::entryOf(PluginExport which) const {
    switch (which) {
        case PluginExport::Init: return InitEntry;
        case PluginExport::AssignController: return ControllerEntry;
        case PluginExport::SetTime: return SetTimeEntry;
        case PluginExport::BlockInfo: return BlockInfoEntry;
        case PluginExport::Execute: return ExecuteEntry;
        case PluginExport::Free: return FreeEntry;
    }
    return nullptr;
}

Vantor2Describe TPlugin::describeEntry() const {
    return Handle ? reinterpret_cast<Vantor2Describe>(ModuleSymbol(Handle, kDescribeExportName)) : nullptr;
}

// The spare 64 bytes save later resizes: a 10-byte text asks for 11 and gets 75, enough for texts
// up to 74 bytes.
void TPlugin::growScratch(size_t size) { scratch_.resize(size + 64); }
