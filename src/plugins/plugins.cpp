#include "plugins/plugins.h"

#include "common/short_copy.h"
#include "plugins/plugin_exports.h"

void TPlugins::Add(std::string_view fileName) {
    if (fileName.empty()) return;
    if (!Names.Add(fileName)) return;  // seen before, whatever became of its first load
    modules_.push_back(std::make_unique<TPlugin>());
    retired_.push_back(false);
    ++version_;
    TPlugin& module = *modules_.back();
    module.LoadModule(fileName, copier_);
    if (module.SetTimeEntry) {
        timeEntries_.push_back(module.SetTimeEntry);
        timeNames_.push_back(module.Name().c_str());  // fixed once loaded, and never unloaded
    }
    if (module.BlockInfoEntry) {
        blockInfoEntries_.push_back(module.BlockInfoEntry);
        blockInfoNames_.push_back(module.Name().c_str());
    }
    firstByName_.emplace(module.Name(), ModuleCount() - 1);  // keeps the first
}

bool TPlugins::replace(int32_t index, std::string_view path) {
    auto fresh = std::make_unique<TPlugin>();
    modules_[static_cast<size_t>(index)]->Free();
    // The old module object stays alive until the new one is in place: a crash report may name it.
    const bool loaded = fresh->loadModuleFrom(path, Names.Items()[static_cast<size_t>(index)], copier_);
    modules_[static_cast<size_t>(index)].swap(fresh);
    rebuildLookups();
    return loaded;
}

void TPlugins::setRetired(int32_t index, bool retired) {
    if (retired_[static_cast<size_t>(index)] == retired) return;
    retired_[static_cast<size_t>(index)] = retired;
    rebuildLookups();
}

// The broadcast lists and firstByName_, from the slots. Failed modules all have the empty name;
// a demo may name many modules, and every script line is looked up by name.
void TPlugins::rebuildLookups() {
    ++version_;
    timeEntries_.clear();
    timeNames_.clear();
    blockInfoEntries_.clear();
    blockInfoNames_.clear();
    firstByName_.clear();
    for (size_t i = 0; i < modules_.size(); ++i) {
        if (retired_[i]) continue;
        const TPlugin& module = *modules_[i];
        if (module.SetTimeEntry && module.isloaded()) {
            timeEntries_.push_back(module.SetTimeEntry);
            timeNames_.push_back(module.Name().c_str());
        }
        if (module.BlockInfoEntry && module.isloaded()) {
            blockInfoEntries_.push_back(module.BlockInfoEntry);
            blockInfoNames_.push_back(module.Name().c_str());
        }
        firstByName_.emplace(module.Name(), static_cast<int32_t>(i));
    }
}

int32_t TPlugins::IndexOf(std::string_view name) const {
    const auto found = firstByName_.find(name);
    return found == firstByName_.end() ? -1 : found->second;
}

// The same as SendTime or SendBlockInfo on every module in turn: those call only modules that
// have the entry, and every call gets a fresh copy of the text (text_). A broadcast goes to every
// scene's turn of every frame, so it walks the lists of the setTimeDLL and getBlockInfo entries,
// in registry order, noted as each module loads (its entries never change afterwards), and the
// names of their modules beside them for a crash report, instead of the modules.
void TPlugins::broadcast(const std::vector<Vantor2Entry>& entries, const std::vector<const char*>& names,
                         const char* entryName, std::string_view text) {
    if (text_.size() <= text.size()) text_.resize(text.size() + 64);  // grows, then fits
    char* copy = text_.data();  // held here: the calls cannot move it, but the compiler cannot tell
    const char* from = text.empty() ? "" : text.data();  // (an empty view may hold no address)
    const size_t size = text.size();
    PluginCallState& now = *callInProgress_;
    now.entry = entryName;
    now.text = from;
    now.textSize = size;
    for (size_t i = 0; i < entries.size(); ++i) {
        copyShort(copy, from, size);
        copy[size] = '\0';
        now.plugin = names[i];  // the one store each call costs the crash report
        entries[i](copy);
    }
    now.plugin = nullptr;
}

void TPlugins::BroadcastTime(std::string_view text) { broadcast(timeEntries_, timeNames_, PluginExportName(PluginExport::SetTime), text); }

void TPlugins::BroadcastBlockInfo(std::string_view text) {
    broadcast(blockInfoEntries_, blockInfoNames_, PluginExportName(PluginExport::BlockInfo), text);
}
