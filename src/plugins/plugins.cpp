#include "plugins/plugins.h"

void TPlugins::Add(std::string_view fileName) {
    if (fileName.empty()) return;
    if (!Names.Add(fileName)) return;  // seen before, whatever became of its first load
    modules_.push_back(std::make_unique<TPlugin>());
    modules_.back()->LoadModule(fileName);
    firstByName_.emplace(modules_.back()->Name(), ModuleCount() - 1);  // keeps the first
}

int32_t TPlugins::IndexOf(std::string_view name) const {
    const auto found = firstByName_.find(name);
    return found == firstByName_.end() ? -1 : found->second;
}

void TPlugins::BroadcastTime(std::string_view text) {
    for (auto& module : modules_) module->SendTime(text);
}

void TPlugins::BroadcastBlockInfo(std::string_view text) {
    for (auto& module : modules_) module->SendBlockInfo(text);
}
