// The module path rules, shared by every system; the loading itself is module_system's.
#include "platform/modules/module_loader.h"

#include <algorithm>

#include "platform/files/find_file.h"
#include "platform/modules/module_system.h"

namespace {
ModuleOpener g_opener = nullptr;
ExplainingModuleOpener g_explainingOpener = nullptr;
void* g_openerUser = nullptr;

// Opens one path, as the file look-up finds it (in another case where the written one is
// missing); on failure `whyNot` (when given) gets "path: reason", naming the file found.
void* openPath(const std::string& written, std::string* whyNot, const ModuleCopier& copier) {
    // The harness's opener gets the paths as written: it must not depend on the file system.
    const std::string path = g_opener ? written : FindFile(written).path;
    auto refuse = [&](std::string_view reason) -> void* {
        if (whyNot) {
            if (!whyNot->empty()) *whyNot += "; ";
            *whyNot += path + ": " + std::string(reason);
        }
        return nullptr;
    };
    if (g_opener) {
        void* module = g_opener(path.c_str(), g_openerUser);
        return module ? module : refuse("not loaded");
    }
    if (g_explainingOpener) {
        std::string why;
        void* module = g_explainingOpener(path.c_str(), why, g_openerUser);
        return module ? module : refuse(why.empty() ? "not loaded" : why);
    }
    std::string loadPath = path;
    if (copier.copy) {
        // The author's file is checked before it is copied, and the copy again as it loads: the
        // file may have changed while it was copied.
        std::string why = module_system::WhyNotLoadable(path);
        if (!why.empty()) return refuse(why);
        loadPath = copier.copy(path, &why, copier.user);
        if (loadPath.empty()) return refuse(why);
    }
    std::string reason;
    void* module = module_system::Open(loadPath, reason);
    return module ? module : refuse(reason);
}

// Whether `name` ends in `suffix`, in any case.
bool endsWithSuffix(std::string_view name, std::string_view suffix) {
    if (name.size() < suffix.size()) return false;
    return std::equal(suffix.begin(), suffix.end(), name.end() - static_cast<std::ptrdiff_t>(suffix.size()),
                      [](char a, char b) { return (a | 0x20) == (b | 0x20); });
}
}  // namespace

std::string ModuleLoadPath(std::string_view writtenName) {
    std::string path(writtenName);
    std::replace(path.begin(), path.end(), '\\', '/');
    // A name without a slash would go to the system's search path; "./" keeps it relative.
    if (path.find('/') == std::string::npos) path.insert(0, "./");
    return path;
}

std::string ModuleRetryPath(std::string_view writtenName) {
    return ModuleRetryPath(writtenName, module_system::kOwnSuffix, module_system::kOtherSuffix);
}

std::string ModuleRetryPath(std::string_view writtenName, std::string_view ownSuffix, std::string_view otherSuffix) {
    std::string path = ModuleLoadPath(writtenName);
    if (endsWithSuffix(path, otherSuffix))
        return path.replace(path.size() - otherSuffix.size(), otherSuffix.size(), ownSuffix);
    const size_t fileStart = path.rfind('/') + 1;
    if (path.find('.', fileStart) == std::string::npos && fileStart < path.size()) return path + std::string(ownSuffix);
    return {};
}

FoundFile FindModule(std::string_view writtenName) {
    FoundFile file = FindFile(ModuleLoadPath(writtenName));
    if (file.found) return file;
    const std::string retry = ModuleRetryPath(writtenName);
    if (retry.empty()) return file;
    FoundFile retried = FindFile(retry);
    return retried.found ? retried : file;
}

void* OpenModule(std::string_view writtenName, std::string* whyNot, const ModuleCopier& copier) {
    if (whyNot) whyNot->clear();
    if (writtenName.empty()) {
        if (whyNot) *whyNot = "an empty name";
        return nullptr;
    }
    void* module = openPath(ModuleLoadPath(writtenName), whyNot, copier);
    if (!module) {
        std::string retry = ModuleRetryPath(writtenName);
        if (!retry.empty()) module = openPath(retry, whyNot, copier);
    }
    if (module && whyNot) whyNot->clear();  // the retry loaded
    return module;
}

void SetModuleOpener(ModuleOpener opener, void* user) {
    g_opener = opener;
    g_explainingOpener = nullptr;
    g_openerUser = user;
}

void SetExplainingModuleOpener(ExplainingModuleOpener opener, void* user) {
    g_opener = nullptr;
    g_explainingOpener = opener;
    g_openerUser = user;
}
