// vantor2-inspect: what a demo holds and every problem in it, without playing it.
//
//     vantor2-inspect [--json] [--timeline FILE.svg] [DIR | FILE]
//
// Reads data/demo.file in the working directory, or in DIR, with every path of the demo relative
// to that folder, as the player would run there. A FILE is a demo source (a name ending in .toml,
// built as vantor2-demo builds it) or a demo file (any other name); its demo's folder is the
// folder it stands in, or the one above when that is a folder named data (as data/demo.file
// stands in its demo's folder). Places name the file relative to the demo's folder, as the
// player's messages do; for a source, its line and column ("demo.toml:14:3"). Lines of the
// shader plug-in have their shaders compiled on a headless OpenGL context, made only for them.
// Exit status: 0 no problem, 1 warnings only, 2 the player would stop with an error (or the
// source does not build); 3 for a wrong command line or an output that cannot be written.
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <functional>
#include <string>

#include "demo_source/demo_input.h"
#include "platform/audio/music_probe.h"
#include "platform/modules/module_probe.h"
#include "programs/inspect/musical_report.h"
#include "programs/inspect/report_output.h"
#include "lib/shader_compile/shader_compile.h"
#include "model/stale_demo_file.h"
#include "programs/inspect/tracks_input.h"

namespace {
constexpr int kUsageError = 3;

int usage(const char* problem) {
    std::fprintf(stderr, "vantor2-inspect: %s\nusage: vantor2-inspect [--json] [--timeline FILE.svg] [DIR | FILE]\n", problem);
    return kUsageError;
}
}  // namespace

int main(int argc, char** argv) {
    bool json = false;
    std::string timeline;
    std::string dir;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        if (arg == "--json") {
            json = true;
        } else if (arg == "--timeline") {
            if (++i == argc) return usage("--timeline needs a file name");
            timeline = argv[i];
        } else if (arg == "-h" || arg == "--help") {
            std::printf("usage: vantor2-inspect [--json] [--timeline FILE.svg] [DIR | FILE]\n");
            return 0;
        } else if (arg.size() > 1 && arg[0] == '-') {
            return usage(("unknown option " + arg).c_str());
        } else if (dir.empty()) {
            dir = arg;
        } else {
            return usage("only one folder or file may be given");
        }
    }
    // The picture's name is the caller's, relative to where the tool was started.
    if (!timeline.empty()) timeline = std::filesystem::absolute(timeline).string();
    // The demo's folder, and the file in it.
    std::string shown, demoFile = "data/demo.file", folder = dir;
    if (!dir.empty()) {
        shown = (std::filesystem::path(dir) / demoFile).string();
        std::error_code error;
        if (std::filesystem::is_regular_file(dir, error)) {
            shown = dir;
            const std::filesystem::path path(dir), parent = path.parent_path();
            const bool inData = parent.filename() == "data";
            folder = (inData ? parent.parent_path() : parent).string();
            demoFile = ((inData ? std::filesystem::path("data") : std::filesystem::path()) / path.filename()).string();
        }
    }
    if (!folder.empty() && chdir(folder.c_str()) != 0) {
        std::fprintf(stderr, "vantor2-inspect: %s: %s\n", dir.c_str(), std::strerror(errno));
        return kUsageError;
    }

    // Places name the file as the player's messages do, relative to the demo's folder.
    DemoReport report;
    HeadlessShaderCompiler compiler;  // made only when the demo has a shader line
    try {
        const DemoInput input = OpenDemoInput(demoFile);
        InspectOptions options;
        options.probeMusic = [](const std::string& file) { return ProbeMusicFile(file.c_str()); };
        options.probeModule = [](std::string_view name) { return ProbeModule(name, PluginExportNames(), 10000, kDescribeExportName); };
        options.place = input.places();
        options.lineChecks = {ShaderLineCheck(std::ref(compiler))};
        options.controllers = ControllersFor(input);
        report = InspectDemo(input.path(), options);
        AddMusicalTimes(input, report);
        for (const DemoSourcePlaces::Warning& warning : input.warnings())
            report.problems.push_back({Problem::Severity::Warning,
                                       demoFile + ":" + std::to_string(warning.place.line) + ":" + std::to_string(warning.place.column),
                                       warning.message});
        // The player and the capture say this when they start; the inspector says it too, since a
        // demo file older than its source reports what the source no longer says.
        if (!input.isSource())
            if (const std::string note = StaleDemoFileNote(demoFile, kDemoSourceFile); !note.empty())
                report.problems.push_back({Problem::Severity::Warning, demoFile,
                                           note.substr(note.find("older than"))});  // the place names the file
    } catch (const DemoSourceError& error) {  // the source's one error, at its place
        const SourcePlace at = error.place();
        report.problems.push_back({Problem::Severity::Error,
                                   at.line > 0 ? demoFile + ":" + std::to_string(at.line) + ":" + std::to_string(at.column) : demoFile,
                                   error.message()});
    }
    report.demoFile = shown.empty() ? demoFile : shown;
    {
        OutputBuffer out(stdout);
        if (json) WriteReportJson(report, out);
        else WriteReportText(report, out);
    }
    if (std::fflush(stdout) != 0 || std::ferror(stdout)) {
        std::fprintf(stderr, "vantor2-inspect: cannot write the report: %s\n", std::strerror(errno));
        return kUsageError;
    }
    if (!timeline.empty()) {
        std::FILE* file = std::fopen(timeline.c_str(), "wb");
        if (!file) {
            std::fprintf(stderr, "vantor2-inspect: %s: %s\n", timeline.c_str(), std::strerror(errno));
            return kUsageError;
        }
        {
            OutputBuffer out(file);
            WriteTimelineSvg(report, out);
        }
        const bool failed = std::ferror(file) != 0;
        if (std::fclose(file) != 0 || failed) {
            std::fprintf(stderr, "vantor2-inspect: %s: cannot be written\n", timeline.c_str());
            return kUsageError;
        }
    }
    return report.exitStatus();
}
