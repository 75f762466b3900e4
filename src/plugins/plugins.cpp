#include "plugins/plugins.h"

#include <cstring>

void TPlugins::Add(std::string_view fileName) {
    if (fileName.empty()) return;
    if (!Names.Add(fileName)) return;  // seen before, whatever became of its first load
    modules_.push_back(std::make_unique<TPlugin>());
    TPlugin& module = *modules_.back();
    module.LoadModule(fileName);
    if (module.SetTimeEntry) timeEntries_.push_back(module.SetTimeEntry);
    if (module.BlockInfoEntry) blockInfoEntries_.push_back(module.BlockInfoEntry);
    firstByName_.emplace(module.Name(), ModuleCount() - 1);  // keeps the first
}

int32_t TPlugins::IndexOf(std::string_view name) const {
    const auto found = firstByName_.find(name);
    return found == firstByName_.end() ? -1 : found->second;
}

// The same as SendTime or SendBlockInfo on every module in turn: those call only modules that
// have the entry, and every call gets a fresh copy of the text.
void TPlugins::broadcast(const std::vector<Vantor2Entry>& entries, std::string_view text) {
    if (text_.size() <= text.size()) text_.resize(text.size() + 64);  // grows, then fits
    char* copy = text_.data();  // held here: the calls cannot move it, but the compiler cannot tell
    const char* from = text.empty() ? "" : text.data();  // (memcpy must not be given a null address)
    const size_t size = text.size();
    for (Vantor2Entry entry : entries) {
        std::memcpy(copy, from, size);
        copy[size] = '\0';
        entry(copy);
    }
}

void TPlugins::BroadcastTime(std::string_view text) { broadcast(timeEntries_, text); }

void TPlugins::BroadcastBlockInfo(std::string_view text) { broadcast(blockInfoEntries_, text); }
