// vantor2-demo: turns a demo source into the demo file the player reads, and back.
//
//     vantor2-demo build SOURCE [-o FILE] [-q]  the demo file (FILE: data/demo.file; - for standard output),
//                                               controllers.txt beside it when the source has tracks,
//                                               and one line on standard error saying what it holds
//                                               (-q: none)
//     vantor2-demo unbuild [FILE] [-o SOURCE]   the source of a demo file (FILE: data/demo.file),
//                                               to standard output or SOURCE
//     vantor2-demo import-sync / export-sync    a sync editor's tracks in, a demo's out (sync_command.h)
//
// docs/demo-source.md describes the source. An error of the source or of the demo file is
// written to standard error as "<file>:<line>[:<column>]: <what was expected, and found>", and
// nothing is written; a warning of the source (a track whose notes are not there) is written as
// "<file>:<line>:<column>: warning: ..." and the build goes on. A file written replaces the old
// one only once it is whole. Exit status: 0 done, 1 the input is refused or the output cannot be
// written, 2 a wrong command line.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#ifdef _WIN32
#include <io.h>
#include <windows.h>
#endif

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "common/demo_file_error.h"
#include "common/string_collection.h"
#include "demo_source/controller_tracks.h"
#include "demo_source/demo_source.h"
#include "programs/demo/sync_command.h"

namespace {

constexpr int kRefused = 1;
constexpr int kUsageError = 2;
const char* const kUsage =
    "usage: vantor2-demo build SOURCE [-o FILE] [-q]  writes the demo file (default data/demo.file, - for standard output)\n"
    "                                                 and its controller tracks beside it (controllers.txt)\n"
    "       vantor2-demo unbuild [FILE] [-o SOURCE]   writes the source of a demo file (default data/demo.file)\n";

int usage(const std::string& problem) {
    std::fprintf(stderr, "vantor2-demo: %s\n%s%s", problem.c_str(), kUsage, kSyncUsage);
    return kUsageError;
}

bool writeAll(int fd, const std::string& bytes) {
    for (size_t done = 0; done < bytes.size();) {
        const ssize_t wrote = ::write(fd, bytes.data() + done, bytes.size() - done);
        if (wrote < 0 && errno == EINTR) continue;
        if (wrote <= 0) return false;
        done += static_cast<size_t>(wrote);
    }
    return true;
}

// Writes `bytes` to `path` ("-": standard output) through a temporary file beside it, renamed
// over it once whole, so that a failure leaves the old file as it was.
bool writeOutput(const std::string& path, const std::string& bytes) {
    if (path == "-") {
#ifdef _WIN32
        _setmode(STDOUT_FILENO, _O_BINARY);  // the demo file's own line ends, not the console's
#endif
        if (writeAll(STDOUT_FILENO, bytes)) return true;
        std::fprintf(stderr, "vantor2-demo: standard output: %s\n", std::strerror(errno));
        return false;
    }
    std::string temporary = path + ".XXXXXX";
#ifdef _WIN32
    // No mkstemp, fchmod or fsync here: a unique name, the file flushed to disk on close
    // (_commit), and a rename that may replace the old file (MoveFileEx).
    const int fd = _mktemp_s(temporary.data(), temporary.size() + 1) == 0
                       ? ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_BINARY, 0666)
                       : -1;
    if (fd < 0) {
        std::fprintf(stderr, "vantor2-demo: %s: %s\n", path.c_str(), std::strerror(errno));
        return false;
    }
    const bool written = writeAll(fd, bytes) && _commit(fd) == 0;
    const int error = errno;
    if (::close(fd) != 0 || !written ||
        !MoveFileExA(temporary.c_str(), path.c_str(), MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH)) {
        std::fprintf(stderr, "vantor2-demo: %s: %s\n", path.c_str(), std::strerror(written ? EACCES : error));
        std::remove(temporary.c_str());
        return false;
    }
#else
    const int fd = mkstemp(temporary.data());
    if (fd < 0) {
        std::fprintf(stderr, "vantor2-demo: %s: %s\n", path.c_str(), std::strerror(errno));
        return false;
    }
    const mode_t mask = umask(0);
    umask(mask);
    const bool written = fchmod(fd, 0666 & ~mask) == 0 && writeAll(fd, bytes) && fsync(fd) == 0;
    const int error = errno;
    if (::close(fd) != 0 || !written || std::rename(temporary.c_str(), path.c_str()) != 0) {
        std::fprintf(stderr, "vantor2-demo: %s: %s\n", path.c_str(), std::strerror(written ? errno : error));
        std::remove(temporary.c_str());
        return false;
    }
#endif
    return true;
}

std::string counted(size_t n, const char* what) {
    return std::to_string(n) + " " + what + (n == 1 ? "" : "s");
}

// "3 scenes, 12 lines, 4 plug-ins": the scenes, the script lines of every layer, and the
// plug-ins named, each once.
std::string contents(const DemoModel& model) {
    size_t lines = 0;
    TStringCollection plugins;
    plugins.checkIfExsists = true;
    for (const auto& scene : model.Scenes)
        for (const auto& layer : scene->Layers) {
            lines += static_cast<size_t>(layer->Effect.MainStack.Count());
            for (int32_t p = 0; p < layer->Effect.Plugins.Count(); ++p) plugins.Add(layer->Effect.Plugins.Items()[static_cast<size_t>(p)]);
        }
    return counted(model.Scenes.size(), "scene") + ", " + counted(lines, "line") + ", " +
           counted(static_cast<size_t>(plugins.Count()), "plug-in");
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 2) return usage("a command is needed: build, unbuild, import-sync or export-sync");
    const std::string command = argv[1];
    if (command == "-h" || command == "--help") {
        std::printf("%s%s", kUsage, kSyncUsage);
        return 0;
    }
    if (command == "import-sync" || command == "export-sync")
        return RunSyncCommand(command, std::vector<std::string>(argv + 2, argv + argc), writeOutput);
    if (command != "build" && command != "unbuild") return usage("unknown command " + command);

    std::string input, output;
    bool quiet = false;
    for (int i = 2; i < argc; ++i) {
        const std::string arg = argv[i];
        if (arg == "-o") {
            if (++i == argc) return usage("-o needs a file name");
            output = argv[i];
        } else if (arg == "-q" && command == "build") {
            quiet = true;
        } else if (arg == "-h" || arg == "--help") {
            std::printf("%s", kUsage);
            return 0;
        } else if (arg.size() > 1 && arg[0] == '-') {
            return usage("unknown option " + arg);
        } else if (input.empty()) {
            input = arg;
        } else {
            return usage("only one input may be given");
        }
    }

    std::string bytes, summary;
    std::vector<ControllerTrack> tracks;
    try {
        if (command == "build") {
            if (input.empty()) return usage("build needs a source file");
            if (output.empty()) output = "data/demo.file";
            DemoModel model;
            DemoSourcePlaces places;
            ReadDemoSource(input, model, &places, &tracks);
            bytes = WriteDemoFile(model);
            for (const DemoSourcePlaces::Warning& warning : places.warnings)
                std::fprintf(stderr, "%s:%d:%d: warning: %s\n", input.c_str(), warning.place.line, warning.place.column,
                             warning.message.c_str());
            if (!quiet) summary = "wrote " + (output == "-" ? std::string("the demo file to standard output") : output) + ": " + contents(model);
        } else {
            if (input.empty()) input = "data/demo.file";
            if (output.empty()) output = "-";
            bytes = UnbuildDemoFile(input);
        }
    } catch (const DemoSourceError& error) {
        std::fprintf(stderr, "%s\n", error.what());
        return kRefused;
    } catch (const DemoFileError& error) {
        std::fprintf(stderr, "%s\n", error.what());
        return kRefused;
    }
    // The tracks go beside the demo file; a source without tracks leaves a controller file that
    // was written by hand as it is.
    if (!tracks.empty() && output != "-" && !writeOutput(ControllersPathBeside(output), WriteControllersText(tracks)))
        return kRefused;
    if (!writeOutput(output, bytes)) return kRefused;
    if (!summary.empty()) std::fprintf(stderr, "vantor2-demo: %s\n", summary.c_str());
    return 0;
}
