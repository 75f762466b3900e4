// plugin_project.h: a demo's own plug-ins, a CMake project in DEMO_DIR/plugins/ written as the
// SDK's guide shows (find_package(Vantor2), vantor_add_plugin), built for one target.
//
//     PluginBuild built = buildPluginProject({.project = "demo/plugins", .buildDir = "release/.build/win64",
//                                             .target = ReleaseTarget::Win64, .kit = &kit});
//     if (!built.ok) fail(built.message);   // cmake's and the compiler's own messages
//     built.modules["pulse"]                 // the path of the library built as pulse.so / pulse.dll
//
// The project is configured once per build folder (the SDK named by Vantor2_DIR, the kit's
// toolchain file for Windows) and built again on every call, so a second release rebuilds only
// what changed.
#pragma once

#include <map>
#include <string>

#include "programs/release/release_kit.h"

struct PluginBuildDesc {
    std::string project;   // the folder holding the project's CMakeLists.txt
    std::string buildDir;  // private to this target
    ReleaseTarget target = ReleaseTarget::Linux;
    const ReleaseKit* kit = nullptr;
};

struct PluginBuild {
    bool ok = false;
    std::string message;  // on failure: what failed, then what cmake and the compiler printed
    // Every shared library the build made, by its file name without extension, in lower case
    // (Windows names are matched without regard to case).
    std::map<std::string, std::string> modules;
};

PluginBuild buildPluginProject(const PluginBuildDesc& desc);
// The Debian package whose compiler a Windows target needs when it is missing, else "".
std::string missingCrossCompiler(ReleaseTarget target);
