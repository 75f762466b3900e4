/*
 * Gives the loader a fresh copy of a plug-in's file in a numbered sub-folder, or a reason why
 * there is none. The constructor makes the parent folder, copy fills it, and the destructor
 * removes it with everything inside. Refusals are keyed by lexically normalised path, so copy
 * finds what leaveOut stored even when one side wrote "./a/../fx.so" and the other "fx.so".
 */
#include "programs/preview/private_modules.h"

#include <stdlib.h>

#include <filesystem>
#include <system_error>
#include <vector>

#include "platform/modules/module_loader.h"

namespace fs = std::filesystem;

namespace {
std::string normalPath(const std::string& path) { return fs::path(path).lexically_normal().string(); }

// The paths the loader tries for a written name, as it tries them.
std::vector<std::string> pathsOf(const std::string& name) {
    std::vector<std::string> paths{normalPath(ModuleLoadPath(name))};
    const std::string retry = ModuleRetryPath(name);
    if (!retry.empty()) paths.push_back(normalPath(retry));
    return paths;
}
}  // namespace

PrivateModules::PrivateModules() {
    std::error_code error;
    // mkdtemp overwrites the six X characters in place, so the string is a real folder's name only
    // after it succeeds; otherwise folder_ stays empty.
    std::string pattern = (fs::temp_directory_path(error) / "vantor2-preview-XXXXXX").string();
    if (!error && mkdtemp(pattern.data())) folder_ = pattern;
}

PrivateModules::~PrivateModules() {
    std::error_code ignored;
    if (!folder_.empty()) fs::remove_all(folder_, ignored);
}

std::string PrivateModules::copy(const std::string& path, std::string* whyNot) {
    const auto left = leftOut_.find(normalPath(path));
    if (left != leftOut_.end()) {
        *whyNot = left->second;
        return {};
    }
    std::error_code error;
    if (folder_.empty()) {
        *whyNot = "no folder for the preview's private copies in " + fs::temp_directory_path(error).string();
        return {};
    }
    // The counter rises even when the copy then fails, so no number is used twice: fx.so goes to
    // 1/fx.so, and its rebuilt file to 2/fx.so.
    const fs::path into = fs::path(folder_) / std::to_string(++copies_);
    fs::create_directory(into, error);
    const fs::path copy = into / fs::path(path).filename();
    if (!error) fs::copy_file(path, copy, fs::copy_options::overwrite_existing, error);
    if (error) {
        *whyNot = "no private copy in " + into.string() + ": " + error.message();
        return {};
    }
    return copy.string();
}

void PrivateModules::leaveOut(const std::string& name, const std::string& reason) {
    for (const std::string& path : pathsOf(name)) leftOut_[path] = reason;
}

void PrivateModules::takeBack(const std::string& name) {
    for (const std::string& path : pathsOf(name)) leftOut_.erase(path);
}

bool PrivateModules::isLeftOut(const std::string& name) const { return leftOut_.count(pathsOf(name).front()) > 0; }
