/*
 * Opens a plug-in's module, stores its entry points and sends the first texts; later calls go
 * through the stored pointers, where null marks a missing export.
 */
#include "plugins/plugin.h"

#include <cstring>

#include "platform/module_loader.h"

namespace {
Vantor2Entry lookUp(void* module, const char* name) {
    return reinterpret_cast<Vantor2Entry>(ModuleSymbol(module, name));
}
}  // namespace

bool TPlugin::LoadModule(std::string_view fileName) { return LoadModuleFrom(fileName, fileName); }

bool TPlugin::LoadModuleFrom(std::string_view path, std::string_view name) {
    Handle = OpenModule(path, &loadError_);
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
    // Init ignores isloaded_, but SendController drops its text while the flag is false, so the
    // flag is set between the two.
    Init("");
    isloaded_ = true;
    SendController("data/controllers.txt");
    return true;
}

void TPlugin::Free() {
    if (FreeEntry && isloaded_) call(FreeEntry, "FreeDLL", "");
    // Keeps a second Free from calling FreeDLL again; the module itself stays open.
    isloaded_ = false;
}

// The spare 64 bytes save later resizes: a 10-byte text asks for 11 and gets 75, enough for texts
// up to 74 bytes.
void TPlugin::growScratch(size_t size) { scratch_.resize(size + 64); }
