// vantor2-release: a demo's folder as the releases a party shows, one archive per system, each
// checked as it is written; or the check alone.
//     vantor2-release [--win64] [--win32] [--linux] [--video] [-o OUTDIR] [--name NAME] DEMO_DIR
//     vantor2-release check [--json] PATH
#include <algorithm>
#include <filesystem>
#include <iostream>
#include <map>
#include <stdexcept>
#include <system_error>

#include "programs/release/check/release_check.h"
#include "programs/release/plugin_project.h"
#include "programs/release/release_archive.h"
#include "programs/release/release_demo.h"
#include "programs/release/release_kit.h"
#include "programs/release/release_names.h"
#include "programs/release/release_options.h"
#include "programs/release/release_stage.h"
#include "programs/release/run_command.h"

namespace fs = std::filesystem;

namespace {

constexpr int kFailed = 1;
constexpr int kUsage = 2;

std::string selfPath() {
    std::error_code error;
    const fs::path self = fs::read_symlink("/proc/self/exe", error);
    return error ? std::string() : self.string();
}

struct Failure : std::runtime_error {
    using std::runtime_error::runtime_error;
};

// The video of the demo, made from the staged Linux folder as the player would play it there:
// Full HD at 60 frames, H.264 at a constant 8 Mbit/s and AAC at 160 kbit/s, above the 6 and 128
// that party rules ask for (a constant rate starts a little below its mark while the decoder's
// buffer fills, which in a short demo shows in the average).
void writeVideo(const ReleaseKit& kit, const fs::path& folder, const fs::path& video) {
    const CommandResult captured = runCommand(
        {kit.capture, "--size", "1920x1080", "--fps", "60", "--video-bitrate", "8M", "--audio-bitrate", "160k",
         fs::absolute(video).string()},
        {.workDir = folder.string(), .passThrough = true, .environment = {}});
    if (captured.status != 0)
        throw Failure("the video " + video.string() + " failed: vantor2-capture ended with status " +
                      std::to_string(captured.status));
}

int run(const ReleaseOptions& options) {
    const ReleaseDemo demo = readReleaseDemo(options.demoDir);
    const std::string name = options.name.empty() ? fileSafeName(demo.title) : options.name;
    const fs::path out(options.outDir);
    const fs::path work = out / ".build";
    const bool hasProject = fs::exists(fs::path(options.demoDir) / "plugins/CMakeLists.txt");
    const std::string self = selfPath();

    // Every kit and compiler first, so that nothing is built when one is missing.
    std::vector<ReleaseTarget> staged = options.targets;
    const bool linuxWanted =
        std::find(staged.begin(), staged.end(), ReleaseTarget::Linux) != staged.end();
    if (options.video && !linuxWanted) staged.push_back(ReleaseTarget::Linux);
    std::map<ReleaseTarget, ReleaseKit> kits;
    for (ReleaseTarget target : staged) {
        std::string problem;
        if (!findReleaseKit(target, self, kits[target], problem)) throw Failure(problem);
        if (hasProject) {
            if (const std::string package = missingCrossCompiler(target); !package.empty())
                throw Failure(std::string("the ") + targetName(target) + " plug-ins need MinGW-w64's cross compiler " +
                              mingwTriple(target) + "-gcc-posix, which is not installed: install the Debian package " +
                              package + " (apt-get install " + package + ")");
        }
    }

    std::error_code error;
    fs::create_directories(work, error);
    if (error) throw Failure("cannot make " + work.string() + ": " + error.message());
    for (ReleaseTarget target : staged) {
        const ReleaseKit& kit = kits[target];
        PluginBuild built;
        if (hasProject) {
            built = buildPluginProject({.project = options.demoDir + "/plugins",
                                        .buildDir = (work / "plugins" / targetName(target)).string(),
                                        .target = target,
                                        .kit = &kit});
            if (!built.ok) throw Failure(built.message);
        }
        const std::string top = name + "-" + targetName(target);
        const fs::path folder = work / "stage" / top;
        stageRelease({.demo = &demo,
                      .kit = &kit,
                      .target = target,
                      .ownModules = hasProject ? &built.modules : nullptr,
                      .folder = folder.string(),
                      .version = VANTOR_VERSION});
        const bool wanted = std::find(options.targets.begin(), options.targets.end(), target) != options.targets.end();
        if (wanted) {
            const bool windows = isWindows(target);
            const fs::path archive = out / (top + (windows ? ".zip" : ".tar.gz"));
            writeReleaseArchive({.folder = folder.string(),
                                 .output = archive.string(),
                                 .format = windows ? ArchiveFormat::Zip : ArchiveFormat::TarGz,
                                 .time = demo.time});
            std::cout << "vantor2-release: " << archive.string() << "\n" << std::flush;
            // Warnings (a case that differs, a demo that never ends) leave the release as it is;
            // an error means it would not play where it is meant to.
            const int checked = runReleaseCheck({archive.string()});
            if (checked >= 2)
                throw Failure(archive.string() + ": the release check found what keeps it from playing (above); " +
                              "the archive is left for `vantor2-release check` to look at again");
        }
        if (options.video && target == ReleaseTarget::Linux) {
            const fs::path video = out / (name + ".mp4");
            writeVideo(kit, folder, video);
            std::cout << "vantor2-release: " << video.string() << "\n";
        }
    }
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc > 1 && std::string(argv[1]) == "check") return runReleaseCheck(std::vector<std::string>(argv + 2, argv + argc));
    ReleaseOptions options;
    if (const std::string error = parseReleaseOptions(argc - 1, argv + 1, options); !error.empty()) {
        std::cerr << "vantor2-release: " << error << "\n" << kReleaseUsage;
        return kUsage;
    }
    if (options.help) {
        std::cout << kReleaseUsage;
        return 0;
    }
    try {
        return run(options);
    } catch (const std::exception& e) {
        std::cerr << "vantor2-release: " << e.what() << "\n";
        return kFailed;
    }
}
