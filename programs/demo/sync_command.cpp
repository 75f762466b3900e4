/*
 * Runs the two sync commands: it reads the options into a SyncTiming and file names, then converts
 * in one direction. An import goes from ReadSyncFile to track tables or controller text, an export
 * from demoTracks to WriteSyncProject. Output leaves through the caller's write function, and
 * errors of a source or a demo file end as a message on standard error and status 1.
 */
#include "programs/demo/sync_command.h"

#include <charconv>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <system_error>

#include "common/demo_file_error.h"
#include "demo_source/demo_input.h"
#include "demo_source/demo_source.h"
#include "programs/demo/sync_files.h"

namespace {
constexpr int kRefused = 1;
constexpr int kUsageError = 2;

int usage(const std::string& problem) {
    std::fprintf(stderr, "vantor2-demo: %s\n%s", problem.c_str(), kSyncUsage);
    return kUsageError;
}

// The whole text has to be a number: "120" passes, while "120x" leaves end before the x and is
// refused. The range check also turns away 0, negative numbers, infinity and anything above
// 100000.
bool positive(const std::string& text, double& value) {
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    return error == std::errc() && end == text.data() + text.size() && std::isfinite(value) && value > 0 && value <= 100000;
}

bool endsWith(const std::string& text, const std::string& end) {
    return text.size() >= end.size() && text.compare(text.size() - end.size(), end.size(), end) == 0;
}

// The tracks a demo holds: a source's [[track]] tables, a controller file, or the controller
// file beside a demo file.
std::vector<ControllerTrack> demoTracks(const std::string& path) {
    if (IsDemoSourcePath(path)) {
        DemoModel model;
        std::vector<ControllerTrack> tracks;
        ReadDemoSource(path, model, nullptr, &tracks);
        return tracks;
    }
    if (endsWith(path, ".txt")) return ReadControllersFile(path);
    return ReadControllersFile(ControllersPathBeside(path));
}
}  // namespace

int RunSyncCommand(const std::string& command, const std::vector<std::string>& arguments, WriteOutputFunction write) {
    SyncTiming timing;
    std::string input, output, prefix;
    for (size_t i = 0; i < arguments.size(); ++i) {
        const std::string& arg = arguments[i];
        const bool takesValue = arg == "--bpm" || arg == "--rows-per-beat" || arg == "--prefix" || arg == "-o";
        // Checked once for all options with a value, so that ++i in the branches below stays
        // inside arguments.
        if (takesValue && i + 1 == arguments.size()) return usage(arg + " needs a value");
        if (arg == "--bpm") {
            if (!positive(arguments[++i], timing.bpm)) return usage("--bpm takes a number above 0, not '" + arguments[i] + "'");
        } else if (arg == "--rows-per-beat") {
            if (!positive(arguments[++i], timing.rowsPerBeat))
                return usage("--rows-per-beat takes a number above 0, not '" + arguments[i] + "'");
        } else if (arg == "--prefix" && command == "import-sync") {
            // Under export-sync this branch does not match, and --prefix ends as an unknown
            // option.
            prefix = arguments[++i];
        } else if (arg == "-o") {
            output = arguments[++i];
        } else if (arg.size() > 1 && arg[0] == '-') {
            return usage("unknown option " + arg);
        } else if (input.empty()) {
            input = arg;
        } else {
            return usage("only one input may be given");
        }
    }
    if (input.empty()) return usage(command + " needs " + (command == "import-sync" ? "a project file or a folder" : "a demo source"));

    try {
        if (command == "import-sync") {
            const SyncTracks read = ReadSyncFile(input, timing, prefix);
            if (output.empty()) output.assign(1, '-');  // standard output (assign: GCC 12 warns falsely on = "-")
            const bool tables = output == "-" || endsWith(output, ".toml");
            // A source holds much more than tracks: the tables go to a new file, never over one.
            std::error_code error;
            // The error_code overload keeps a failed look-up from throwing a filesystem_error,
            // which neither handler below catches.
            if (endsWith(output, ".toml") && std::filesystem::exists(output, error)) {
                std::fprintf(stderr, "vantor2-demo: %s is there already; write the tables to a new file (or standard output) and move them in\n",
                             output.c_str());
                return kRefused;
            }
            if (!write(output, tables ? WriteTrackTables(read.tracks) : WriteControllersText(read.tracks))) return kRefused;
            // The timing shown is the one ReadSyncFile settled on, as the tempo may come from the
            // project and not from the command line.
            std::fprintf(stderr, "vantor2-demo: read %zu track%s at %g bpm, %g rows a beat\n", read.tracks.size(),
                         read.tracks.size() == 1 ? "" : "s", read.timing.bpm, read.timing.rowsPerBeat);
            return 0;
        }
        if (output.empty()) return usage("export-sync needs -o FILE.rocket");
        // A bpm of 0 or less means that none was given. An import can find it in the project, but
        // controller keys are in milliseconds and carry no tempo.
        if (timing.bpm <= 0) return usage("export-sync needs --bpm: the editor counts rows, which the tempo sets");
        if (timing.rowsPerBeat <= 0) timing.rowsPerBeat = 8;
        std::vector<std::string> notes;
        const std::string project = WriteSyncProject(demoTracks(input), timing, &notes);
        // A note tells of a key moved to the nearest row; it does not change the exit status.
        for (const std::string& note : notes) std::fprintf(stderr, "vantor2-demo: %s\n", note.c_str());
        return write(output, project) ? 0 : kRefused;
    } catch (const DemoSourceError& error) {
        std::fprintf(stderr, "%s\n", error.what());
    } catch (const DemoFileError& error) {
        std::fprintf(stderr, "%s\n", error.what());
    }
    // Both handlers come here once their message is out.
    return kRefused;
}
