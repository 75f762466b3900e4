#include "plugins/plugin.h"

#include <cstring>

#include "platform/module_loader.h"

namespace {
Vantor2Entry lookUp(void* module, const char* name) {
    return reinterpret_cast<Vantor2Entry>(ModuleSymbol(module, name));
}
}  // namespace

bool TPlugin::LoadModule(std::string_view fileName) {
    Handle = OpenModule(fileName);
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
    Init("");
    name_.assign(fileName);
    isloaded_ = true;
    SendController("data/controllers.txt");
    return true;
}

void TPlugin::call(Vantor2Entry entry, std::string_view text) {
    // A fresh writable copy for every call: whatever the plug-in does to it stays here.
    if (scratch_.size() < text.size() + 1) scratch_.resize(text.size() + 1 + 64);
    std::memcpy(scratch_.data(), text.data(), text.size());
    scratch_[text.size()] = '\0';
    entry(scratch_.data());
}

void TPlugin::Execute(std::string_view text) {
    if (ExecuteEntry && isloaded_) call(ExecuteEntry, text);
}
void TPlugin::Init(std::string_view text) {
    if (InitEntry) call(InitEntry, text);
}
void TPlugin::SendTime(std::string_view text) {
    if (SetTimeEntry) call(SetTimeEntry, text);
}
void TPlugin::SendBlockInfo(std::string_view text) {
    if (BlockInfoEntry) call(BlockInfoEntry, text);
}
void TPlugin::SendController(std::string_view text) {
    if (ControllerEntry && isloaded_) call(ControllerEntry, text);
}
