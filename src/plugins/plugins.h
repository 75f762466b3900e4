// plugins.h: the registry of every plug-in module a demo names.
//
//     TPlugins registry;
//     registry.Add("cube.dll");         // loads and initialises it, once per name per run
//     int i = registry.IndexOf("cube.dll");
//     if (i >= 0) registry.Modules()[i]->Execute("1,2,0,0");
//     registry.BroadcastTime("1234");   // setTimeDLL of every module, in registry order
//
// A name that fails to load keeps its slot and is never retried. Modules are never unloaded.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "common/string_collection.h"
#include "plugins/plugin.h"

class TPlugins {
public:
    TPlugins() { Names.checkIfExsists = true; }

    void Add(std::string_view fileName);
    int32_t IndexOf(std::string_view name) const;  // the first loaded module of that name, or -1
    void BroadcastTime(std::string_view text);
    void BroadcastBlockInfo(std::string_view text);

    const std::vector<std::unique_ptr<TPlugin>>& Modules() const { return modules_; }
    int32_t ModuleCount() const { return static_cast<int32_t>(modules_.size()); }

    TStringCollection Names;  // every name ever accepted, loaded or not

private:
    struct Hash {
        using is_transparent = void;
        size_t operator()(std::string_view s) const { return std::hash<std::string_view>{}(s); }
    };

    std::vector<std::unique_ptr<TPlugin>> modules_;
    // The first module of each Name (failed modules all have the empty one): IndexOf runs for
    // every script line of every frame, and a demo may name many modules.
    std::unordered_map<std::string, int32_t, Hash, std::equal_to<>> firstByName_;
};
