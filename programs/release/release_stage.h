// release_stage.h: one target's release as a folder, ready to be archived.
//
//     stageRelease({.demo = &demo, .kit = &kit, .target = ReleaseTarget::Win64,
//                   .ownModules = &built.modules, .folder = "release/.build/stage/demo-win64"});
//
// The folder is made afresh: the player at its top with what travels beside it, data/ (the
// demo's, with the demo file and controllers.txt built from its source), each plug-in the demo
// names where its name puts it (a backslash read as a separator, the target's extension: .so or
// .dll), LICENSE.txt, THIRD-PARTY-LICENSES.txt, README.txt and, from a [release] table,
// player.ini. The Linux folder also holds, in lib/, the libraries that the player and the
// plug-ins need and a default desktop lacks (lib/release_bundle/). A plug-in comes from the demo's own project when it builds one of that name, else
// from the kit's examples. Texts have CRLF line ends for Windows. Throws std::runtime_error.
#pragma once

#include <map>
#include <string>

#include "programs/release/release_demo.h"
#include "programs/release/release_kit.h"

struct StageDesc {
    const ReleaseDemo* demo = nullptr;
    const ReleaseKit* kit = nullptr;
    ReleaseTarget target = ReleaseTarget::Linux;
    const std::map<std::string, std::string>* ownModules = nullptr;  // none: the demo has no project
    std::string folder;
    std::string version;
};

void stageRelease(const StageDesc& desc);

// Where a plug-in named `written` in a demo goes in its release folder, for `target`:
// "plugins\\Pulse.dll" is "plugins/Pulse.so" for Linux. Throws for a name that leaves the folder
// (an absolute path, a "..").
std::string releasePluginPath(const std::string& written, ReleaseTarget target);
