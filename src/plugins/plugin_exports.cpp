/*
 * Builds the export names as strings on first use, then returns that same list.
 */
#include "plugins/plugin_exports.h"

const std::vector<std::string>& PluginExportNames() {
    static const std::vector<std::string> names = [] {
        std::vector<std::string> all;
        for (PluginExport e : kPluginExports) all.emplace_back(PluginExportName(e));
        return all;
    }();
    return names;
}
