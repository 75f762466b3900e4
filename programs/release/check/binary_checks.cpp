// The release's programs and libraries: one machine and one system, and what each needs of the
// machine it will run on.
#include <algorithm>
#include <fstream>

#include "programs/release/check/release_report.h"
#include "programs/release/check/windows_system_dlls.h"

namespace {
using Severity = ReleaseProblem::Severity;

// Larger files are read for their first headers alone: no library of a release comes near it.
constexpr uint64_t kWholeFileLimit = 256u << 20;

// Opening at the end makes tellg give the size, so the buffer grows no larger than the file or the
// limit. A file that does not open tells -1 and comes back as no bytes.
std::vector<uint8_t> readBytes(const std::string& path, uint64_t limit) {
    std::ifstream in(path, std::ios::binary | std::ios::ate);
    const std::streamoff size = in.tellg();
    in.seekg(0);
    std::vector<uint8_t> bytes(static_cast<size_t>(std::min<uint64_t>(limit, size > 0 ? static_cast<uint64_t>(size) : 0)));
    in.read(reinterpret_cast<char*>(bytes.data()), static_cast<std::streamsize>(limit));
    bytes.resize(static_cast<size_t>(std::max<std::streamsize>(in.gcount(), 0)));
    return bytes;
}

// Goes by the first bytes alone, "\x7fELF" or "MZ", with the size tested before any byte is read.
// A data file may start with "MZ" too, so ReadBinaryHeader has the last word.
bool looksBinary(const std::vector<uint8_t>& start) {
    return (start.size() >= 4 && start[0] == 0x7f && start[1] == 'E' && start[2] == 'L' && start[3] == 'F') ||
           (start.size() >= 2 && start[0] == 'M' && start[1] == 'Z');
}

std::string systemName(BinaryHeader::Format format) {
    return format == BinaryHeader::Format::Pe ? "Windows" : format == BinaryHeader::Format::Elf ? "Linux" : "no system";
}

// Keeps the slash, so that a file name can be appended directly: "plugins/a.dll" gives "plugins/",
// and a file at the top gives an empty string.
std::string folderOf(const std::string& path) {
    const size_t slash = path.rfind('/');
    return slash == std::string::npos ? "" : path.substr(0, slash + 1);
}

std::string lowerCase(std::string text) {
    for (char& c : text)
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    return text;
}

// Windows looks for a DLL beside the program and beside the DLL that needs it (the player loads
// plug-ins with their own folder searched first), in any case.
bool releaseHolds(const ReleaseFiles& files, const std::string& importer, const std::string& player, const std::string& dll) {
    for (const std::string& folder : {folderOf(importer), folderOf(player)})
        if (files.find(folder + dll).kind != NameMatch::Kind::Missing) return true;
    return false;
}

void checkWindowsImports(ReleaseReport& report, const ReleaseFiles& files, const ReleaseBinary& binary) {
    for (const std::string& dll : binary.header.needed) {
        // A DLL passes when either Windows or the release supplies it; each one left over becomes
        // an error of its own, under the file that imports it.
        if (WhyCleanWindowsHas(dll) || releaseHolds(files, binary.path, report.player, dll)) continue;
        std::string why = "which a clean Windows 10 does not have and the release does not hold";
        // Imports are written in any case, so the prefixes are compared in lower case:
        // "MSVCP140.dll" matches "msvcp". The message keeps the name as the file has it.
        const std::string lower = lowerCase(dll);
        if (lower.rfind("msvcp", 0) == 0 || lower.rfind("vcruntime", 0) == 0 || lower.rfind("msvcr1", 0) == 0)
            why += " (a Visual C++ runtime, installed only with its redistributable)";
        else if (lower.rfind("libstdc++", 0) == 0 || lower.rfind("libgcc_s", 0) == 0 || lower.rfind("libwinpthread", 0) == 0)
            why += " (a MinGW-w64 runtime: link with -static)";
        report.add(Severity::Error, binary.path, binary.path + " needs " + dll + ", " + why);
    }
}
}  // namespace

// Finds the player, reads the header of every file that looks like a program or library, then
// holds each against the player. It fills report.player, report.playerHeader and report.binaries,
// which CheckDemo uses to find and describe plug-ins, so it has to run first.
void CheckBinaries(ReleaseReport& report, const ReleaseFiles& files) {
    // The first exact name wins. With both players in one release the Windows one is the measure,
    // and the Linux one is then reported as built for another system.
    for (const char* name : {kWindowsPlayer, kLinuxPlayer})
        if (files.find(name).kind == NameMatch::Kind::Exact && report.player.empty()) report.player = name;
    if (report.player.empty()) {
        report.add(Severity::Error, "", std::string("the release has no player at its top (") + kWindowsPlayer + " or " +
                                            kLinuxPlayer + ")");
    }
    // The player first, then every other file that starts as a program or library does.
    std::vector<std::string> paths;
    // Its place at the front is relied on below, where binaries.front() is taken for the player.
    if (!report.player.empty()) paths.push_back(report.player);
    for (const ReleaseFile& file : files.files())
        if (file.path != report.player) paths.push_back(file.path);
    for (const std::string& path : paths) {
        const std::string full = files.folder() + "/" + path;
        // 64 bytes are enough to pass over music, pictures and text without loading them whole.
        std::vector<uint8_t> bytes = readBytes(full, 64);
        if (!looksBinary(bytes)) {
            if (path == report.player)
                report.add(Severity::Error, path, path + " is " + DescribeBinary(ReadBinaryHeader(bytes)));
            continue;
        }
        // The import and export tables lie far behind the first headers, so the file is read again
        // in full, up to the limit.
        bytes = readBytes(full, kWholeFileLimit);
        ReleaseBinary binary{path, ReadBinaryHeader(bytes)};
        if (binary.header.format == BinaryHeader::Format::Neither) continue;  // a DOS stub's "MZ" in a data file, say
        if (!binary.header.problem.empty())
            report.add(Severity::Warning, path, path + " is damaged or cut short: " + binary.header.problem);
        // A damaged file is kept as well, so what could be read of its header still goes through
        // the checks below.
        report.binaries.push_back(std::move(binary));
    }
    // Without a player whose header was read there is nothing to compare with, though the binaries
    // found stay in the report.
    if (report.binaries.empty() || report.binaries.front().path != report.player) return;
    const BinaryHeader& player = report.playerHeader = report.binaries.front().header;
    const std::string playerWords = DescribeBinary(player);

    for (const ReleaseBinary& binary : report.binaries) {
        const BinaryHeader& h = binary.header;
        // Compared by address, so that the player is not measured against itself.
        if (&binary != &report.binaries.front()) {
            if (h.format != player.format)
                report.add(Severity::Error, binary.path, binary.path + " is " + DescribeBinary(h) + " for " + systemName(h.format) +
                                                             "; the player is " + playerWords + " for " + systemName(player.format));
            else if (h.machine != player.machine || h.bits != player.bits || h.machineNumber != player.machineNumber)
                report.add(Severity::Error, binary.path, binary.path + " is " + DescribeBinary(h) + "; the player is " + playerWords);
        }
        // A file for another system already has its error, and its needs would be judged by the
        // wrong system's rules. One of the same format but another machine goes on and may get
        // further errors.
        if (h.format != player.format) continue;
        if (report.windows()) {
            checkWindowsImports(report, files, binary);
        } else if (!h.glibcVersion.empty() && CompareVersions(h.glibcVersion, kGlibcCeiling) > 0) {
            // Needing exactly the ceiling's version passes; only a later one is an error.
            report.add(Severity::Error, binary.path, binary.path + " needs GLIBC_" + h.glibcVersion + " of the C library; Ubuntu 22.04 has " +
                                                         kGlibcCeiling);
        }
    }
    // The subsystem is a field of Windows programs, so a Linux player is not asked for it.
    if (report.windows() && player.subsystem != kPeSubsystemGui)
        report.add(Severity::Error, report.player,
                   report.player + (player.subsystem == kPeSubsystemConsole
                                        ? std::string(" is a console program (PE subsystem 3): started with a double click, it opens a console window beside the demo")
                                        : " is no GUI program (PE subsystem " + std::to_string(player.subsystem) + ", not 2)"));
    // Holds for both systems: a library under the player's name has a readable header and would
    // otherwise pass as the player.
    if (player.kind != BinaryHeader::Kind::Program)
        report.add(Severity::Error, report.player, report.player + " is " + playerWords + ", not a program");
}
