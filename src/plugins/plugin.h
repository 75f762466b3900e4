// plugin.h: one plug-in module and the six entry points it may export.
//
//     TPlugin plugin;
//     if (plugin.LoadModule("cube.dll")) plugin.Execute("1.0,2.0,0,0");
//
// LoadModule binds the exports, calls InitDLL with "" and AssignController with
// "data/controllers.txt". A module that fails to load stays empty and receives nothing; a missing
// export is simply never called. Texts are copied into a buffer owned by the plug-in object
// before each call, because plug-ins may write into what they are handed.
#pragma once

#include <cstring>
#include <string>
#include <string_view>
#include <vector>

#include "platform/modules/module_loader.h"
#include "plugins/plugin_call.h"
#include "plugins/plugin_exports.h"
#include "vantor2_plugin.h"

class TPlugin {
public:
    // `copier`, when set, loads the module from a copy of its file (platform/module_loader.h).
    bool LoadModule(std::string_view fileName, const ModuleCopier& copier = {});
    // The same, from a library at `path` that stands in for the module named `name` (a private
    // copy of a rebuilt plug-in): the module is known by `name`, as if loaded from it.
    bool loadModuleFrom(std::string_view path, std::string_view name, const ModuleCopier& copier = {});
    // FreeDLL with "", when the module is loaded and has it; afterwards it is unloaded in all but
    // fact (receives nothing more). Only a module about to be replaced is freed; the player never
    // frees one.
    void Free();

    // The calls are inline: the scheduler makes thousands of them per frame.
    void Execute(std::string_view text) {  // ExecuteDLL, when loaded
        if (ExecuteEntry && isloaded_) call(ExecuteEntry, PluginExportName(PluginExport::Execute), text);
    }
    void Init(std::string_view text) {  // InitDLL
        if (InitEntry) call(InitEntry, PluginExportName(PluginExport::Init), text);
    }
    void SendTime(std::string_view text) {  // setTimeDLL
        if (SetTimeEntry) call(SetTimeEntry, PluginExportName(PluginExport::SetTime), text);
    }
    void SendBlockInfo(std::string_view text) {  // getBlockInfo
        if (BlockInfoEntry) call(BlockInfoEntry, PluginExportName(PluginExport::BlockInfo), text);
    }
    void SendController(std::string_view text) {  // AssignController, when loaded
        if (ControllerEntry && isloaded_) call(ControllerEntry, PluginExportName(PluginExport::AssignController), text);
    }

    bool isloaded() const { return isloaded_; }
    // Why the module did not load, in the loader's words ("./cube.so: undefined symbol: glBegin");
    // empty once it has loaded.
    const std::string& loadError() const { return loadError_; }
    const std::string& Name() const { return name_; }
    // The entry bound for one of the six exports; null when the module lacks it.
    Vantor2Entry entryOf(PluginExport which) const;
    // The module's DescribeDLL, looked up when asked (playing never asks); null without it.
    Vantor2Describe describeEntry() const;

    void* Handle = nullptr;
    Vantor2Entry ExecuteEntry = nullptr;
    Vantor2Entry InitEntry = nullptr;
    Vantor2Entry FreeEntry = nullptr;  // called only by Free
    Vantor2Entry SetTimeEntry = nullptr;
    Vantor2Entry BlockInfoEntry = nullptr;
    Vantor2Entry ControllerEntry = nullptr;

private:
    // A fresh writable copy for every call: whatever the plug-in does to it stays here. The
    // call in progress is noted for a crash report.
    void call(Vantor2Entry entry, const char* entryName, std::string_view text) {
        if (scratch_.size() <= text.size()) growScratch(text.size() + 1);
        if (!text.empty()) std::memcpy(scratch_.data(), text.data(), text.size());  // (an empty view may hold no address)
        scratch_[text.size()] = '\0';
        PluginCallState& now = pluginCallInProgress();
        now.plugin = name_.c_str();
        now.entry = entryName;
        now.text = text.data();
        now.textSize = text.size();
        entry(scratch_.data());
        now.plugin = nullptr;
    }
    void growScratch(size_t size);

    bool isloaded_ = false;
    std::string name_;
    std::string loadError_;
    std::vector<char> scratch_;  // the writable copy handed to the plug-in
};
