// make-module: writes the generated tune as a MOD, XM or XMZ file.
//
//     make-module [--format mod|xm|xmz] [--seconds S] [--bpm N] [--speed N] OUTPUT
//
// Without --format the output's extension decides (.mod, .xm, .xmz in any case).
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <fstream>
#include <string>

#include "lib/module_writer/module_writer.h"

namespace {

// Returns 2 so that main can end with "return usage()"; 2 marks a bad command line, 1 a failure
// while composing, packing or writing.
int usage() {
    std::fprintf(stderr, "usage: make-module [--format mod|xm|xmz] [--seconds S] [--bpm N] [--speed N] OUTPUT\n");
    return 2;
}

// Shifts ASCII capitals by 32, so 'M' (77) becomes 'm' (109); other bytes pass through unchanged,
// whatever the locale.
std::string lower(std::string s) {
    for (char& c : s)
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c + 32);
    return s;
}

// A dot before the last slash belongs to a folder: "out.d/tune" gives "", while "a/Tune.XMZ" gives
// "xmz".
std::string extensionOf(const std::string& path) {
    size_t slash = path.find_last_of('/');
    size_t dot = path.find_last_of('.');
    if (dot == std::string::npos || (slash != std::string::npos && dot < slash)) return "";
    return lower(path.substr(dot + 1));
}

// The whole text must be a number: strtod has to move past the start and stop at the terminator,
// so "" and "8s" fail and "1e2" gives 100.
bool parseNumber(const char* text, double& value) {
    char* end = nullptr;
    value = std::strtod(text, &end);
    return end != text && *end == '\0';
}

}  // namespace

int main(int argc, char** argv) {
    TuneSettings settings;
    std::string format, output;
    for (int i = 1; i < argc; ++i) {
        std::string arg = argv[i];
        // An option in last place has no value, misses both option branches and, starting with
        // '-', ends in usage().
        bool hasValue = i + 1 < argc;
        double number = 0;
        if (arg == "--format" && hasValue) {
            format = lower(argv[++i]);
        } else if ((arg == "--seconds" || arg == "--bpm" || arg == "--speed") && hasValue) {
            if (!parseNumber(argv[++i], number)) return usage();
            if (arg == "--seconds") settings.seconds = number;
            else if (arg == "--bpm") settings.bpm = static_cast<int>(number);
            else settings.speed = static_cast<int>(number);
        } else if (!arg.empty() && arg[0] != '-' && output.empty()) {
            output = arg;
        } else {
            return usage();
        }
    }
    if (output.empty()) return usage();
    // An explicit --format wins over the extension: "--format xm a.mod" puts XM bytes in a.mod.
    if (format.empty()) format = extensionOf(output);
    if (format != "mod" && format != "xm" && format != "xmz") {
        std::fprintf(stderr, "make-module: say --format mod, xm or xmz\n");
        return 2;
    }

    try {
        ModuleSong song = ComposeTune(settings);
        std::string bytes = format == "mod" ? WriteModule(song, ModuleFormat::Mod)
                                            : WriteModule(song, ModuleFormat::Xm);
        if (format == "xmz") bytes = PackXmz(bytes, "music.xm");
        // Opened after composing and packing, because trunc empties an existing file; settings
        // that ComposeTune rejects leave it untouched.
        std::ofstream file(output, std::ios::binary | std::ios::trunc);
        file.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
        // One test covers open, write and flush, since a stream that failed earlier stays failed.
        if (!file.flush()) {
            std::fprintf(stderr, "make-module: cannot write %s\n", output.c_str());
            return 1;
        }
        // Shows the length after rounding to rows: 1 second at the default 0.12 per row becomes 8
        // rows, 0.96 seconds.
        std::printf("%s: %.2f seconds\n", output.c_str(), SongSeconds(song));
    } catch (const std::exception& e) {
        std::fprintf(stderr, "make-module: %s\n", e.what());
        return 1;
    }
    return 0;
}
