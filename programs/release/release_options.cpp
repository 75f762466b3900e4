/*
 * Reads the release tool's arguments in two passes: one looks for help alone, the other fills the
 * options and stops at the first argument it cannot take. Target flags are gathered apart and
 * become the target list at the end.
 */
#include "programs/release/release_options.h"

#include <algorithm>
#include <string_view>

#include "programs/release/release_names.h"

std::string parseReleaseOptions(int argc, const char* const* argv, ReleaseOptions& options) {
    bool win64 = false, win32 = false, linux = false;
    // Help wins over errors elsewhere on the line, and even over a value: "-o --help" asks for
    // help.
    for (int i = 0; i < argc; ++i)
        if (const std::string_view arg = argv[i]; arg == "--help" || arg == "-h") {
            options.help = true;
            return "";
        }
    for (int i = 0; i < argc; ++i) {
        const std::string_view arg = argv[i];
        if (arg == "-o" || arg == "--name") {
            if (i + 1 >= argc) return std::string(arg) + " needs a value";
            // The next argument is the value whatever it looks like: "-o --win32" names a folder
            // "--win32" and leaves the flag unset.
            const std::string value = argv[++i];
            if (arg == "-o") {
                if (value.empty()) return "-o needs a folder";
                options.outDir = value;
            } else {
                if (!isFileSafeName(value))
                    return "--name takes letters, digits, '.', '_' and '-' (not first), not '" + value + "'";
                options.name = value;
            }
        } else if (arg == "--win64") {
            win64 = true;
        } else if (arg == "--win32") {
            win32 = true;
        } else if (arg == "--linux") {
            linux = true;
        } else if (arg == "--video") {
            options.video = true;
        } else if (arg.starts_with("-") && arg.size() > 1) {
            return "unknown option '" + std::string(arg) + "'";
        } else if (options.demoDir.empty()) {
            options.demoDir = arg;
        } else {
            return "one DEMO_DIR only, but '" + std::string(arg) + "' follows '" + options.demoDir + "'";
        }
    }
    if (options.demoDir.empty()) return "DEMO_DIR is missing";
    if (!win64 && !win32 && !linux) win64 = win32 = linux = true;
    // Built from the flags, so a repeated --win64 gives one target and the order typed does not
    // matter.
    options.targets.clear();
    if (win64) options.targets.push_back(ReleaseTarget::Win64);
    if (win32) options.targets.push_back(ReleaseTarget::Win32);
    if (linux) options.targets.push_back(ReleaseTarget::Linux);
    return "";
}
