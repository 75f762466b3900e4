// private_modules.h: every plug-in the preview loads comes from a copy of its own, from the first
// load on, so that whatever happens to the author's file (`cp` truncates and rewrites it in
// place) the code that runs is untouched, and a rebuilt file loads anew under a path the system
// loader has never seen.
//
//     PrivateModules modules;
//     demo.editPlugins().setModuleCopier(modules.copier());  // from now on its plug-ins load from copies
//     ... load the demo ...
//     modules.leaveOut("plugins/fx.so", "it crashed");   // refused until taken back
//     modules.takeBack("plugins/fx.so");
//
// Copies go to a folder of their own under the system's temporary folder, one sub-folder per
// copy, so each keeps its file name; the folder is removed when this goes (the copies stay
// mapped).
#pragma once

#include <map>
#include <string>

#include "platform/modules/module_loader.h"

class PrivateModules {
public:
    PrivateModules();
    ~PrivateModules();
    PrivateModules(const PrivateModules&) = delete;
    PrivateModules& operator=(const PrivateModules&) = delete;

    // The copy's path, or empty with the reason in `whyNot`. The loader hands it only paths of
    // files that may be libraries (platform/modules/module_loader.h).
    std::string copy(const std::string& path, std::string* whyNot);
    // A plug-in written as `name` is refused, with `reason`, until takeBack.
    void leaveOut(const std::string& name, const std::string& reason);
    void takeBack(const std::string& name);
    bool isLeftOut(const std::string& name) const;
    const std::string& folder() const { return folder_; }
    // What a plug-in registry loads through to load from copies (plugins/plugins.h); for as long
    // as this lives.
    ModuleCopier copier() { return {copyOf, this}; }

private:
    static std::string copyOf(const std::string& path, std::string* whyNot, void* modules) {
        return static_cast<PrivateModules*>(modules)->copy(path, whyNot);
    }

    std::string folder_;  // empty when it could not be made: every copy then fails
    int copies_ = 0;
    std::map<std::string, std::string> leftOut_;  // path tried (as the loader tries it), reason
};
