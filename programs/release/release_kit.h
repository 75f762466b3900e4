// release_kit.h: the prebuilt parts of a release, per target: the player, what travels beside
// it, the example plug-ins, the licence texts, and what builds a demo's own plug-ins for it.
//
//     ReleaseKit kit;
//     std::string problem;
//     if (!findReleaseKit(ReleaseTarget::Win64, selfPath(), kit, problem)) fail(problem);
//
// Found relative to the tool's own file. Installed (bin/vantor2-release), the kits are under the
// prefix: share/vantor2/release-kit/{win64,win32} hold the Windows players, their DLLs and
// example plug-ins and licence texts, share/vantor2/release-kit/cmake the toolchain files, and
// the Linux kit is the installed player and example plug-ins with the texts of
// share/vantor2/release-kit/linux-x86_64. In a build folder of the sources (beside its
// CMakeCache.txt), the Linux kit is that build and the Windows kits are build-windows/<arch>/ of
// the same sources; a missing one is named with the command that makes it.
#pragma once

#include <string>
#include <string_view>
#include <vector>

enum class ReleaseTarget { Linux, Win64, Win32 };

// "linux-x86_64", "win64", "win32": the archives' and the kits' names.
const char* targetName(ReleaseTarget target);
bool isWindows(ReleaseTarget target);
// "x86_64-w64-mingw32" or "i686-w64-mingw32"; empty for Linux.
const char* mingwTriple(ReleaseTarget target);

struct ReleaseKit {
    std::string player;               // vantor2-player or vantor2-player.exe
    std::vector<std::string> beside;  // files that travel beside the player (libmpg123.dll)
    std::string plugins;              // the folder of the example plug-ins
    std::string licence;              // the player's licence
    std::string thirdParty;           // THIRD-PARTY-LICENSES.txt of what the player and plug-ins use
    std::string toolchain;            // the CMake toolchain file; empty for Linux
    std::string sdk;                  // the SDK's CMake package folder (Vantor2_DIR)
    std::string capture;              // vantor2-capture beside the tool (used for Linux only)
};

// The plug-ins that come prebuilt with every kit, by file name without extension.
inline constexpr std::string_view kExamplePlugins[] = {"gradient", "stars", "box", "text", "fade", "shader"};

// The kit of `target` for the tool whose own file is `self`. False, with `problem` saying what is
// missing and which command makes it.
bool findReleaseKit(ReleaseTarget target, const std::string& self, ReleaseKit& kit, std::string& problem);
