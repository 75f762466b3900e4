// plugin_exports.h: the six functions a plug-in may export, by the names they are looked up
// by, in the order reports list them. The loader binds them from this table, the crash report
// names the call in progress from it, and the inspector and the preview ask for them by it.
//
//     for (PluginExport e : kPluginExports) ModuleSymbol(module, PluginExportName(e));
//     ProbeModule(name, PluginExportNames());   // platform/module_probe.h
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

enum class PluginExport : uint8_t { Init, AssignController, SetTime, BlockInfo, Execute, Free };

inline constexpr std::array<PluginExport, 6> kPluginExports = {PluginExport::Init,      PluginExport::AssignController,
                                                               PluginExport::SetTime,   PluginExport::BlockInfo,
                                                               PluginExport::Execute,   PluginExport::Free};

// Exactly as a plug-in exports them (C linkage, undecorated), by PluginExport.
inline constexpr std::array<const char*, 6> kPluginExportNames = {"InitDLL",      "AssignController", "setTimeDLL",
                                                                  "getBlockInfo", "ExecuteDLL",       "FreeDLL"};

constexpr const char* PluginExportName(PluginExport e) { return kPluginExportNames[static_cast<size_t>(e)]; }

// The optional seventh export (Vantor2Describe): what the plug-in's lines take and which tracks
// it reads (plugins/description/plugin_description.h). The player never calls it, so it is not
// one of the six above; the tools' module probes ask for it, and the player looks it up only to
// say once when a line does not fit.
inline constexpr const char* kDescribeExportName = "DescribeDLL";

// The six names in kPluginExports' order, as a module probe takes them.
const std::vector<std::string>& PluginExportNames();
