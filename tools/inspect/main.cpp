// vantor2-inspect: what a demo holds and every problem in it, without playing it.
//
//     vantor2-inspect [--json] [--timeline FILE.svg] [DIR]
//
// Reads data/demo.file in the working directory, or in DIR with every path of the demo relative
// to DIR, as the player would run there. Exit status: 0 no problem, 1 warnings only, 2 the player
// would stop with an error; 3 for a wrong command line or an output that cannot be written.
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string>

#include "report_output.h"

namespace {
constexpr int kUsageError = 3;

int usage(const char* problem) {
    std::fprintf(stderr, "vantor2-inspect: %s\nusage: vantor2-inspect [--json] [--timeline FILE.svg] [DIR]\n", problem);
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
            std::printf("usage: vantor2-inspect [--json] [--timeline FILE.svg] [DIR]\n");
            return 0;
        } else if (arg.size() > 1 && arg[0] == '-') {
            return usage(("unknown option " + arg).c_str());
        } else if (dir.empty()) {
            dir = arg;
        } else {
            return usage("only one folder may be given");
        }
    }
    // The picture's name is the caller's, relative to where the tool was started.
    if (!timeline.empty()) timeline = std::filesystem::absolute(timeline).string();
    if (!dir.empty() && chdir(dir.c_str()) != 0) {
        std::fprintf(stderr, "vantor2-inspect: %s: %s\n", dir.c_str(), std::strerror(errno));
        return kUsageError;
    }

    const std::string demoFile = "data/demo.file";
    DemoReport report = InspectDemo(demoFile);
    if (!dir.empty()) report.demoFile = (std::filesystem::path(dir) / demoFile).string();
    // Places name the file as the player's messages do, relative to the demo's folder.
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
