#include "plugins/plugins.h"

void TPlugins::Add(std::string_view fileName) {
    if (fileName.empty()) return;
    if (!Names.Add(fileName)) return;  // seen before, whatever became of its first load
    modules_.push_back(std::make_unique<TPlugin>());
    modules_.back()->LoadModule(fileName);
}

int32_t TPlugins::IndexOf(std::string_view name) const {
    for (size_t i = 0; i < modules_.size(); ++i)
        if (modules_[i]->Name() == name) return static_cast<int32_t>(i);
    return -1;
}

void TPlugins::BroadcastTime(std::string_view text) {
    for (auto& module : modules_) module->SendTime(text);
}

void TPlugins::BroadcastBlockInfo(std::string_view text) {
    for (auto& module : modules_) module->SendBlockInfo(text);
}
