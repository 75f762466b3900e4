/*
 * Builds a demo's plug-in project for one target by running cmake to configure and again to build,
 * then collects the modules found in the build folder. The first step that fails ends the call
 * with ok still false and the reason in message. missingCrossCompiler is a separate question to
 * ask beforehand, as the build itself does not look for the compiler.
 */
#include "programs/release/plugin_project.h"

#include <algorithm>
#include <filesystem>
#include <thread>

#include "programs/release/release_names.h"
#include "programs/release/run_command.h"

namespace fs = std::filesystem;

namespace {

// A plug-in file: a module CMake made, named .so or .dll (the guide's OUTPUT_NAME pulse.so
// makes a DLL of that name in a Windows build).
bool isModule(const fs::path& path) {
    // Only the last suffix counts: "pulse.so.dll" is taken as ".dll", while a versioned
    // "libx.so.1" ends in ".1" and is passed over.
    const std::string ext = asciiLower(path.extension().string());
    return ext == ".so" || ext == ".dll";
}

}  // namespace

std::string missingCrossCompiler(ReleaseTarget target) {
    if (!isWindows(target)) return "";
    const std::string compiler = std::string(mingwTriple(target)) + "-gcc-posix";
    if (onPath(compiler)) return "";
    return target == ReleaseTarget::Win64 ? "g++-mingw-w64-x86-64-posix" : "g++-mingw-w64-i686-posix";
}

PluginBuild buildPluginProject(const PluginBuildDesc& desc) {
    PluginBuild result;
    // Made absolute so that the paths given to cmake and those stored in modules do not depend on
    // the current folder.
    const fs::path build = fs::absolute(desc.buildDir);
    const fs::path out = build / "modules";
    std::error_code error;
    fs::create_directories(build, error);
    // The cache file marks a configured folder. The settings below are thus fixed by the first
    // configuration: another SDK path or toolchain takes effect only in a new build folder or once
    // this file is gone.
    if (!fs::exists(build / "CMakeCache.txt")) {
        std::vector<std::string> configure = {"cmake", "-S", fs::absolute(desc.project).string(), "-B", build.string(),
                                              "-DCMAKE_BUILD_TYPE=Release", "-DVantor2_DIR=" + desc.kit->sdk,
                                              "-DCMAKE_LIBRARY_OUTPUT_DIRECTORY=" + out.string()};
        if (!desc.kit->toolchain.empty()) configure.push_back("-DCMAKE_TOOLCHAIN_FILE=" + desc.kit->toolchain);
        const CommandResult configured = runCommand(configure, {});
        if (configured.status != 0) {
            // A failed configuration is not kept: the next run starts it afresh.
            fs::remove(build / "CMakeCache.txt", error);
            result.message = "configuring " + desc.project + " for " + targetName(desc.target) + " failed:\n" +
                             configured.output;
            return result;
        }
    }
    // hardware_concurrency may return 0 when it cannot tell, and the build needs at least one job.
    const unsigned cores = std::max(1u, std::thread::hardware_concurrency());
    const CommandResult built =
        runCommand({"cmake", "--build", build.string(), "--parallel", std::to_string(cores)}, {});
    if (built.status != 0) {
        result.message = "building " + desc.project + " for " + targetName(desc.target) + " failed:\n" + built.output;
        return result;
    }
    for (fs::recursive_directory_iterator it(build, error), end; it != end; it.increment(error)) {
        // cmake keeps its own intermediate files in CMakeFiles, so nothing below it counts as a
        // plug-in; the walk goes on with the next entry beside it.
        if (it->is_directory() && it->path().filename() == "CMakeFiles") {
            it.disable_recursion_pending();
            continue;
        }
        if (it->is_regular_file() && isModule(it->path())) {
            const std::string key = asciiLower(it->path().stem().string());
            // emplace leaves an existing entry as it was, so at->second is the path found first.
            // Pulse.so and pulse.dll in two folders both give the key "pulse" and end the call
            // here.
            const auto [at, added] = result.modules.emplace(key, it->path().string());
            if (!added) {
                result.message = desc.project + " makes two plug-ins named " + key + ": " + at->second + " and " +
                                 it->path().string() + "; a release holds one";
                return result;
            }
        }
    }
    result.ok = true;
    return result;
}
