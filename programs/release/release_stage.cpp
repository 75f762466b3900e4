/*
 * Builds the folder that becomes one target's archive. The player and the demo's data go in first,
 * then the text made from the demo's source over that data, then plug-ins, licences and the
 * readme. The binaries are stripped once they are in place, and a Linux folder then gets its
 * libraries by a scan of what was staged. The steps find each other's work on disk, so their order
 * matters.
 */
#include "programs/release/release_stage.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <stdexcept>

#include "lib/release_bundle/release_bundle.h"
#include "programs/release/release_info.h"
#include "programs/release/release_names.h"
#include "programs/release/run_command.h"

namespace fs = std::filesystem;

namespace {

void writeText(const fs::path& path, const std::string& text) {
    std::ofstream out(path, std::ios::binary);
    out << text;
    // Closed before the check, because buffered bytes may be written out only here, and a full
    // disk would not show up earlier.
    out.close();
    if (!out) throw std::runtime_error("cannot write " + path.string());
}

std::string readText(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) throw std::runtime_error("cannot read " + path.string());
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void copyFile(const fs::path& from, const fs::path& to, bool executable) {
    std::error_code error;
    // A failure here needs no check of its own: the copy then fails too, and copy_file sets
    // `error` anew.
    fs::create_directories(to.parent_path(), error);
    fs::copy_file(from, to, fs::copy_options::overwrite_existing, error);
    if (error) throw std::runtime_error("cannot copy " + from.string() + " to " + to.string() + ": " + error.message());
    // Set outright, so that the mode in the release does not depend on the source file's.
    fs::permissions(to, executable ? fs::perms(0755) : fs::perms(0644), error);
}

// The demo's data/, links followed, so the release holds files only.
void copyData(const fs::path& from, const fs::path& to) {
    std::error_code error;
    // Made even when the demo has no data/, so that demo.file can still be written into it.
    fs::create_directories(to, error);
    if (!fs::exists(from)) return;
    fs::copy(from, to, fs::copy_options::recursive | fs::copy_options::overwrite_existing, error);
    if (error) throw std::runtime_error("cannot copy " + from.string() + " to " + to.string() + ": " + error.message());
}

// Debugging symbols have no place in a release: the player and every library are stripped, with
// the target's own strip where it is installed (binutils; MinGW-w64's for Windows).
// Strip writes its own time into a Windows file's header unless told another: the demo's, so
// that the same demo gives the same bytes.
void stripBinaries(const fs::path& top, ReleaseTarget target, int64_t time) {
    const std::string strip = isWindows(target) ? std::string(mingwTriple(target)) + "-strip" : "strip";
    // Without the tool the binaries keep their symbols and the release still goes on.
    if (!onPath(strip)) return;
    std::vector<std::string> command = {strip};
    for (const fs::directory_entry& entry : fs::recursive_directory_iterator(top)) {
        const std::string ext = asciiLower(entry.path().extension().string());
        // The Linux player has no extension, so it is matched by its name; lower-casing lets
        // ".DLL" match too.
        const bool binary = entry.is_regular_file() && (ext == ".so" || ext == ".dll" || ext == ".exe" ||
                                                         entry.path().filename() == "vantor2-player");
        // What the demo keeps in data/ is its own, whatever its name.
        if (binary && entry.path().lexically_relative(top).begin()->string() != "data")
            command.push_back(entry.path().string());
    }
    CommandDesc how;
    how.environment = {"SOURCE_DATE_EPOCH=" + std::to_string(time)};
    const CommandResult stripped = runCommand(command, how);
    if (stripped.status != 0) throw std::runtime_error("cannot strip the release's programs:\n" + stripped.output);
}

// The libraries a desktop lacks, copied into lib/ beside the player, which finds them there
// through its run path ($ORIGIN/lib); what the plug-ins need travels too.
void bundleLinuxLibraries(const fs::path& top) {
    BundleDesc bundle;
    bundle.executable = top / "vantor2-player";
    bundle.destination = top / "lib";
    for (const fs::directory_entry& entry : fs::recursive_directory_iterator(top)) {
        const fs::path inside = entry.path().lexically_relative(top);
        // Tests the first part of the path inside the folder: "plugins/box.so" counts, "data/x.so"
        // does not. lib/ is where the libraries go, so it is no source of plug-ins.
        if (entry.is_regular_file() && *inside.begin() != "data" && *inside.begin() != "lib" &&
            asciiLower(entry.path().extension().string()) == ".so")
            bundle.plugins.push_back(entry.path());
    }
    // A folder scan comes in no fixed order; sorting gives bundleLibraries the same list each
    // time.
    std::sort(bundle.plugins.begin(), bundle.plugins.end());
    try {
        bundleLibraries(bundle);
    } catch (const BundleError& e) {
        throw std::runtime_error(std::string("cannot gather the libraries of the Linux release: ") + e.what());
    }
}

}  // namespace

// Works on the text alone, without touching the disk. For Linux, "fx/./Glow.dll" is normalised to
// "fx/Glow.dll" and returned as "fx/Glow.so"; a name without an extension gains one.
std::string releasePluginPath(const std::string& written, ReleaseTarget target) {
    std::string path = written;
    std::replace(path.begin(), path.end(), '\\', '/');
    const fs::path name(path);
    bool leaves = name.is_absolute() || path.empty();
    // Checked before the normalising below, which would fold "a/../b.dll" into "b.dll" and hide
    // the "..".
    for (const fs::path& part : name)
        if (part == "..") leaves = true;
    if (leaves) throw std::runtime_error("the demo names the plug-in '" + written + "', which is not inside its folder");
    const fs::path file = name.lexically_normal();
    const std::string stem = file.stem().string();
    const fs::path dir = file.parent_path();
    return (dir / (stem + (isWindows(target) ? ".dll" : ".so"))).generic_string();
}

// `demo` and `kit` must be set; `ownModules` may be null. What `folder` held before is deleted, so
// it must hold nothing worth keeping.
void stageRelease(const StageDesc& desc) {
    const ReleaseDemo& demo = *desc.demo;
    const ReleaseKit& kit = *desc.kit;
    const fs::path top(desc.folder);
    std::error_code error;
    fs::remove_all(top, error);
    fs::create_directories(top, error);
    if (error) throw std::runtime_error("cannot make " + top.string() + ": " + error.message());

    copyFile(kit.player, top / fs::path(kit.player).filename(), true);
    for (const std::string& file : kit.beside) copyFile(file, top / fs::path(file).filename(), false);

    copyData(fs::path(demo.folder) / "data", top / "data");
    // Comes after copyData, so that the demo file built from source replaces one copied from
    // data/. Empty `controllers` writes nothing, and a copied controllers.txt then stays.
    if (demo.fromSource) {
        writeText(top / "data/demo.file", demo.demoFile);
        if (!demo.controllers.empty()) writeText(top / "data/controllers.txt", demo.controllers);
    }

    const bool windows = isWindows(desc.target);
    for (const std::string& written : demo.plugins) {
        const std::string place = releasePluginPath(written, desc.target);
        const std::string stem = fs::path(place).stem().string();
        fs::path from;
        if (desc.ownModules) {
            // The map's keys must be lower-case stems, as "Pulse" is looked up as "pulse". A
            // module found here wins over an example of the same name.
            if (auto it = desc.ownModules->find(asciiLower(stem)); it != desc.ownModules->end()) from = it->second;
        }
        if (from.empty()) {
            // The source path takes the table's spelling, since Linux file names are
            // case-sensitive: "Box.dll" is read from box.so but staged as "Box.so".
            for (std::string_view example : kExamplePlugins)
                if (asciiLower(stem) == example) from = fs::path(kit.plugins) / (std::string(example) + (windows ? ".dll" : ".so"));
        }
        if (from.empty())
            throw std::runtime_error("the demo names the plug-in '" + written + "', which its plug-in project (" +
                                     demo.folder + "/plugins) does not build and which is none of the shipped "
                                     "examples (gradient, stars, box, text, fade, shader)");
        copyFile(from, top / place, !windows);
    }

    auto text = [&](const std::string& content) { return windows ? withCrlf(content) : content; };
    writeText(top / "LICENSE.txt", text(readText(kit.licence)));
    writeText(top / "THIRD-PARTY-LICENSES.txt", text(readText(kit.thirdParty)));
    writeText(top / "README.txt", text(releaseInfoText(demo, desc.target, desc.version)));
    // Has to follow the copying of the player and the plug-ins, as it finds them by scanning the
    // folder.
    stripBinaries(top, desc.target, demo.time);

    // The player's own reader takes it as written, the same on both systems.
    if (!demo.playerIni.empty()) writeText(top / "player.ini", demo.playerIni);

    // Scans for the staged plug-ins, so it needs them in place. What it puts into lib/ arrives
    // after stripBinaries and does not pass through it.
    if (!windows) bundleLinuxLibraries(top);
}
