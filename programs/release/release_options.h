// release_options.h: the release tool's command line.
//
//     vantor2-release [--win64] [--win32] [--linux] [--video] [-o OUTDIR] [--name NAME] DEMO_DIR
//
//     ReleaseOptions options;
//     if (std::string error = parseReleaseOptions(argc - 1, argv + 1, options); !error.empty()) ...
#pragma once

#include <string>
#include <vector>

#include "programs/release/release_kit.h"

struct ReleaseOptions {
    std::vector<ReleaseTarget> targets;  // in the order Win64, Win32, Linux; all three when none is given
    bool video = false;
    bool help = false;  // --help or -h: the usage on standard output, and nothing else
    std::string outDir = "release";
    std::string name;  // empty: from the demo's title
    std::string demoDir;
};

// Fills `options`; the message for the user when the command line is not understood, else "".
std::string parseReleaseOptions(int argc, const char* const* argv, ReleaseOptions& options);

inline constexpr const char* kReleaseUsage =
    "usage: vantor2-release [--win64] [--win32] [--linux] [--video] [-o OUTDIR] [--name NAME] DEMO_DIR\n"
    "  Makes OUTDIR/NAME-win64.zip, NAME-win32.zip and NAME-linux-x86_64.tar.gz (no target option: all\n"
    "  three) from a demo's folder: demo.toml or data/demo.file, data/, and its own plug-ins as a CMake\n"
    "  project in plugins/. --video also writes OUTDIR/NAME.mp4 (1920x1080, 60 fps). OUTDIR defaults to\n"
    "  release/, NAME to the demo's title.\n";
