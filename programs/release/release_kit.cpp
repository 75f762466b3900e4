/*
 * Finds the files that a release for one target is made of, starting from the folder of the
 * running program. findReleaseKit tells an installed prefix from a CMake build folder and hands
 * over to installedKit or buildTreeKit, which fill the kit with paths; nothing is copied or built.
 * Both finish with complete, which checks that the parts are on disk, unless the Windows files are
 * missing as a whole, which has a message of its own. On false, problem holds the message and the
 * kit may be partly filled.
 */
#include "programs/release/release_kit.h"

#include <filesystem>
#include <fstream>

namespace fs = std::filesystem;

namespace {

// With the error code, a path that cannot be examined counts as absent instead of throwing.
bool present(const fs::path& path) {
    std::error_code error;
    return fs::exists(path, error);
}

// CMAKE_HOME_DIRECTORY of a build folder's cache: the sources it was configured from.
std::string sourcesOf(const fs::path& cache) {
    // A cache that cannot be opened yields no lines and so gives "", like one without the entry. A
    // line ending in "=/src/player" gives "/src/player".
    std::ifstream in(cache);
    std::string line;
    const std::string key = "CMAKE_HOME_DIRECTORY:INTERNAL=";
    while (std::getline(in, line))
        if (line.starts_with(key)) return line.substr(key.size());
    return "";
}

// Everything but Win64 gives i686, so this is for Windows targets only; both callers use it after
// their Linux branch has returned.
std::string arch(ReleaseTarget target) { return target == ReleaseTarget::Win64 ? "x86_64" : "i686"; }

// What a kit must hold; the first missing part is the problem, with the command that makes it.
bool complete(const ReleaseKit& kit, ReleaseTarget target, const std::string& makeIt, std::string& problem) {
    // kit.capture is not in the list, so a kit without vantor2-capture still counts as complete;
    // only making a video runs it.
    std::vector<std::string> parts = {kit.player, kit.licence, kit.thirdParty, kit.sdk};
    if (!kit.toolchain.empty()) parts.push_back(kit.toolchain);
    for (std::string_view name : kExamplePlugins)
        parts.push_back(kit.plugins + "/" + std::string(name) + (isWindows(target) ? ".dll" : ".so"));
    parts.insert(parts.end(), kit.beside.begin(), kit.beside.end());
    for (const std::string& part : parts)
        if (!present(part)) {
            problem = std::string("the ") + targetName(target) + " release kit is incomplete: " + part + " is missing; " +
                      makeIt;
            return false;
        }
    return true;
}

bool installedKit(ReleaseTarget target, const fs::path& prefix, ReleaseKit& kit, std::string& problem) {
    // The licence texts have a folder per target, such as release-kit/win64, while the SDK and the
    // capture program are the same for every target.
    const fs::path kits = prefix / "share/vantor2/release-kit";
    const fs::path texts = kits / targetName(target);
    kit.licence = (texts / "LICENSE.txt").string();
    kit.thirdParty = (texts / "THIRD-PARTY-LICENSES.txt").string();
    kit.sdk = (prefix / "lib/cmake/Vantor2").string();
    kit.capture = (prefix / "bin/vantor2-capture").string();
    // The installed player is itself the one a Linux release carries, so it comes from bin and its
    // plug-ins from lib, not from the kit's folder.
    if (target == ReleaseTarget::Linux) {
        kit.player = (prefix / "bin/vantor2-player").string();
        kit.plugins = (prefix / "lib/vantor2/example-demo/plugins").string();
        return complete(kit, target, "install the player's package again", problem);
    }
    kit.player = (texts / "vantor2-player.exe").string();
    kit.plugins = (texts / "plugins").string();
    kit.toolchain = (kits / "cmake" / ("toolchain-mingw-" + arch(target) + ".cmake")).string();
    std::error_code error;
    // Whatever DLLs lie beside the Windows player belong to the kit, so they need no list here.
    // The match is by exact case: a file ending in ".DLL" is not picked up.
    if (present(texts))
        for (const fs::directory_entry& entry : fs::directory_iterator(texts, error))
            if (entry.path().extension() == ".dll") kit.beside.push_back(entry.path().string());
    // Comes before complete, whose advice to install the package again would not help where the
    // package has no Windows players.
    if (!present(texts)) {
        problem = std::string("the ") + targetName(target) + " release kit is missing: " + texts.string() +
                  " is not there; this installation of the player has no Windows players (the package that "
                  "scripts/package.sh --windows makes carries them)";
        return false;
    }
    return complete(kit, target, "install the player's package again", problem);
}

bool buildTreeKit(ReleaseTarget target, const fs::path& build, const fs::path& sources, ReleaseKit& kit,
                  std::string& problem) {
    kit.sdk = (build / "Vantor2").string();
    kit.licence = (sources / "LICENSE").string();
    kit.capture = (build / "vantor2-capture").string();
    if (target == ReleaseTarget::Linux) {
        kit.player = (build / "vantor2-player").string();
        kit.plugins = (build / "example-demo/plugins").string();
        kit.thirdParty = (build / "THIRD-PARTY-LICENSES.txt").string();
        return complete(kit, target, "make it with scripts/build.sh tools", problem);
    }
    // Only the Windows player, its DLL, plug-ins and third-party licences come from here, for
    // Win32 build-windows/i686; the SDK and the capture program stay those of the build folder.
    const fs::path windows = sources / "build-windows" / arch(target);
    kit.player = (windows / "vantor2-player.exe").string();
    kit.beside = {(windows / "libmpg123.dll").string()};
    kit.plugins = (windows / "example-demo/plugins").string();
    kit.thirdParty = (windows / "THIRD-PARTY-LICENSES.txt").string();
    kit.toolchain = (sources / "cmake" / ("toolchain-mingw-" + arch(target) + ".cmake")).string();
    const std::string makeIt = "make it with scripts/phases/build-windows.sh " + arch(target) +
                               " vantor2-player example_demo (in " + sources.string() + ")";
    // Without the player the whole kit is reported as missing; with it, complete names the first
    // single part that is not there.
    if (!present(kit.player)) {
        problem = std::string("the ") + targetName(target) + " release kit is missing (no " + kit.player + "): " + makeIt;
        return false;
    }
    return complete(kit, target, makeIt, problem);
}

}  // namespace

// These names go into archive names and into the kit folders that installedKit opens, so changing
// one also changes where a kit is looked for.
const char* targetName(ReleaseTarget target) {
    switch (target) {
        case ReleaseTarget::Linux: return "linux-x86_64";
        case ReleaseTarget::Win64: return "win64";
        case ReleaseTarget::Win32: return "win32";
    }
    return "";
}

// Any target that is not Linux counts as Windows, so a further system would have to be told apart
// here.
bool isWindows(ReleaseTarget target) { return target != ReleaseTarget::Linux; }

// The prefix of the cross compiler's name, to which missingCrossCompiler adds "-gcc-posix"; empty
// for Linux, which needs none.
const char* mingwTriple(ReleaseTarget target) {
    switch (target) {
        case ReleaseTarget::Win64: return "x86_64-w64-mingw32";
        case ReleaseTarget::Win32: return "i686-w64-mingw32";
        default: return "";
    }
}

bool findReleaseKit(ReleaseTarget target, const std::string& self, ReleaseKit& kit, std::string& problem) {
    // Emptied first, so that nothing from an earlier search remains, above all in beside, to which
    // installedKit appends.
    kit = ReleaseKit{};
    const fs::path dir = fs::path(self).parent_path();
    // The installed layout is tried first. weakly_canonical folds the "..", so that a program in
    // /usr/bin gives the prefix /usr in paths and messages.
    if (present(dir / "../share/vantor2/release-kit")) return installedKit(target, fs::weakly_canonical(dir / ".."), kit, problem);
    if (present(dir / "CMakeCache.txt")) {
        const std::string sources = sourcesOf(dir / "CMakeCache.txt");
        // A cache that names no sources falls through to the message below, as if there were no
        // build folder.
        if (!sources.empty()) return buildTreeKit(target, dir, sources, kit, problem);
    }
    problem = "no release kit beside " + self + ": expected ../share/vantor2/release-kit (an installed player) or a "
              "CMakeCache.txt (a build folder of the player's sources)";
    return false;
}
