// plugins.h: the registry of every plug-in module a demo names.
//
//     TPlugins registry;
//     registry.Add("cube.dll");         // loads and initialises it, once per name per run
//     int i = registry.IndexOf("cube.dll");
//     if (i >= 0) registry.Modules()[i]->Execute("1,2,0,0");
//     registry.BroadcastTime("1234");   // setTimeDLL of every module, in registry order
//
// A name that fails to load keeps its slot and is never retried. Modules are never unloaded.
//
// A tool that reloads plug-ins while a demo plays (the player never does) may also replace the
// module of a slot, or retire a slot whose name the demo no longer holds:
//
//     registry.setModuleCopier(copier);            // every module from now on loads from a copy
//     registry.replace(i, "/tmp/copy/cube.2.so");  // FreeDLL to the old one, InitDLL to the new
//     registry.setRetired(j, true);                // no broadcast reaches it, IndexOf skips it
//     if (plan.registryVersion != registry.version()) ...  // entries found before are stale
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "vantor2_plugin.h"

#include "common/string_collection.h"
#include "plugins/plugin.h"

class TPlugins {
public:
    TPlugins() { Names.checkIfExsists = true; }

    void Add(std::string_view fileName);
    int32_t IndexOf(std::string_view name) const;  // the first loaded module of that name, or -1
    void BroadcastTime(std::string_view text);
    void BroadcastBlockInfo(std::string_view text);

    // The library at `path` takes the place of slot `index`, under its name: FreeDLL to the old
    // module, then the new one loads as at the start. False when it does not load: the
    // slot then reaches nothing (its loadError says why) until a later replace loads. The old
    // library stays mapped, as every module does.
    bool replace(int32_t index, std::string_view path);
    // Every module loaded from now on, by Add or replace, comes from a copy that `copier` makes
    // (platform/module_loader.h); an empty copier loads the files themselves.
    void setModuleCopier(const ModuleCopier& copier) { copier_ = copier; }

    // A retired slot stays loaded but receives no broadcast, and IndexOf does not find it.
    void setRetired(int32_t index, bool retired);
    bool retired(int32_t index) const { return retired_[static_cast<size_t>(index)]; }
    // Changes with every Add, replace and setRetired that changes something: entries found
    // through the registry under an older version may be gone.
    uint64_t version() const { return version_; }

    const std::vector<std::unique_ptr<TPlugin>>& Modules() const { return modules_; }
    int32_t ModuleCount() const { return static_cast<int32_t>(modules_.size()); }

    TStringCollection Names;  // every name ever accepted, loaded or not

private:
    void broadcast(const std::vector<Vantor2Entry>& entries, const std::vector<const char*>& names,
                   const char* entryName, std::string_view text);

    void rebuildLookups();

    std::vector<std::unique_ptr<TPlugin>> modules_;
    std::vector<bool> retired_;  // beside modules_
    uint64_t version_ = 0;
    ModuleCopier copier_;
    // The broadcast lists (see broadcast in plugins.cpp), names beside entries.
    std::vector<Vantor2Entry> timeEntries_;
    std::vector<Vantor2Entry> blockInfoEntries_;
    std::vector<const char*> timeNames_;
    std::vector<const char*> blockInfoNames_;
    std::vector<char> text_;
    PluginCallState* callInProgress_ = &pluginCallInProgress();  // kept: a call of its own to reach

    struct Hash {
        using is_transparent = void;
        size_t operator()(std::string_view s) const { return std::hash<std::string_view>{}(s); }
    };

    // The first module of each Name; every script line is looked up.
    std::unordered_map<std::string, int32_t, Hash, std::equal_to<>> firstByName_;
};
