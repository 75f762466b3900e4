// vantor2-release check PATH [--json]: the release opened (unpacked, for an archive), checked,
// and reported.
#include "programs/release/check/release_check.h"

#include <cstdio>
#include <filesystem>

#include "programs/release/check/release_report.h"
#include "programs/release/check/release_unpack.h"

namespace fs = std::filesystem;

namespace {
constexpr int kUsageError = 3;
constexpr const char* kUsage = "usage: vantor2-release check [--json] PATH (a release zip, tar.gz or folder)";

// Hands back the exit status so that callers can end with return usage(...). The message goes to
// standard error, which leaves standard output empty for a program that expects JSON there.
int usage(const std::string& problem) {
    std::fprintf(stderr, "vantor2-release check: %s\n%s\n", problem.c_str(), kUsage);
    return kUsageError;
}

// The release's own folder: the one given, or the one folder it holds when the player is not
// at its top (an archive's top folder, or a folder that holds one release).
std::string releaseFolder(const std::string& top, std::string& shown) {
    // With the error_code forms, a folder that cannot be opened counts as one without a player or
    // entries: the iterator starts at its end, entries stays empty and top comes back.
    std::error_code error;
    for (const char* player : {kWindowsPlayer, kLinuxPlayer})
        if (fs::is_regular_file(fs::path(top) / player, error)) return top;
    std::vector<fs::path> entries;
    for (const fs::directory_entry& entry : fs::directory_iterator(top, error)) entries.push_back(entry.path());
    // symlink_status does not follow links, so a lone link to a folder is not taken as the
    // release's folder and top is kept. shown is set only on this path; otherwise it stays as the
    // caller left it.
    if (entries.size() == 1 && fs::is_directory(fs::symlink_status(entries[0], error))) {
        shown = entries[0].filename().string();
        return entries[0].string();
    }
    return top;
}

void report(const ReleaseReport& found, bool json) {
    if (json) WriteReleaseJson(found, stdout);
    else WriteReleaseText(found, stdout);
    std::fflush(stdout);
}
}  // namespace

int runReleaseCheck(const std::vector<std::string>& args) {
    bool json = false;
    std::string path;
    // Options may stand before or after PATH. A lone "-" is taken as a path, and help returns at
    // once, before later arguments are looked at.
    for (const std::string& arg : args) {
        if (arg == "--json") json = true;
        else if (arg == "-h" || arg == "--help") {
            std::printf("%s\n", kUsage);
            return 0;
        } else if (arg.size() > 1 && arg[0] == '-') return usage("unknown option " + arg);
        else if (path.empty()) path = arg;
        else return usage("only one release may be given");
    }
    if (path.empty()) return usage("no release given");

    ReleaseReport found;
    found.release = path;
    std::error_code error;
    // Made even when PATH is a folder, so a failure to make it counts only once an archive needs
    // it.
    PrivateFolder unpacked;  // removed on return, with everything unpacked into it
    std::string top = path;
    if (fs::is_regular_file(path, error)) {
        if (!IsReleaseArchive(path)) return usage(path + ": not a release archive (.zip, .tar.gz, .tgz or .tar) or folder");
        if (unpacked.path().empty()) return usage(unpacked.error());
        found.archive = true;
        found.archiveBytes = fs::file_size(path, error);
        // From here a failure is a finding about the release, not a wrong command line: it is
        // reported in the chosen format and gives 2, where usage gives 3.
        if (const std::string why = UnpackArchive(path, unpacked.path()); !why.empty()) {
            found.add(ReleaseProblem::Severity::Error, path, path + " " + why);
            report(found, json);
            return found.exitStatus();
        }
        top = unpacked.path();
    } else if (!fs::is_directory(path, error)) {
        return usage(path + ": no such file or folder");
    }
    const std::string folder = releaseFolder(top, found.folder);
    const ReleaseFiles files(folder);
    found.fileCount = files.files().size();
    found.bytes = files.totalSize();
    CheckBinaries(found, files);
    CheckDemo(found, files);
    report(found, json);
    return found.exitStatus();
}
