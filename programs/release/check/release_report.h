// release_report.h: what the release check found, and the checks that find it. Internal to the
// release check.
//
//     ReleaseReport report;
//     const ReleaseFiles files(folder);
//     CheckBinaries(report, files);   // the player first: the demo's checks need its system
//     CheckDemo(report, files);
//     WriteReleaseText(report, stdout);
#pragma once

#include <cstdint>
#include <cstdio>
#include <optional>
#include <string>
#include <vector>

#include "platform/modules/binary_header.h"
#include "programs/release/check/release_files.h"

struct ReleaseProblem {
    enum class Severity { Error, Warning };
    Severity severity = Severity::Warning;
    std::string file;  // the release's file it is about, or the demo's place ("data/demo.file:12")
    std::string text;  // the whole sentence, naming the file
};

struct ReleaseBinary {
    std::string path;  // relative to the release's folder
    BinaryHeader header;
};

struct ReleaseReport {
    std::string release;         // as given
    std::string folder;          // the release's folder inside it ("demo-win64", or "" for its top)
    bool archive = false;
    uint64_t archiveBytes = 0;   // the archive's own size
    size_t fileCount = 0;
    uint64_t bytes = 0;          // of every file unpacked
    std::string player;          // relative path; empty when the release has none
    BinaryHeader playerHeader;
    std::vector<ReleaseBinary> binaries;  // every ELF or PE file, the player first
    bool demoChecked = false;
    std::optional<int32_t> endMs;  // when the demo ends by itself
    std::vector<ReleaseProblem> problems;
    std::vector<std::string> notes;  // what could not be checked, said once each

    bool windows() const { return playerHeader.format == BinaryHeader::Format::Pe; }
    void add(ReleaseProblem::Severity severity, std::string file, std::string text) {
        problems.push_back({severity, std::move(file), std::move(text)});
    }
    int exitStatus() const;  // 0 none, 1 warnings only, 2 errors
};

constexpr const char* kWindowsPlayer = "vantor2-player.exe";
constexpr const char* kLinuxPlayer = "vantor2-player";
// The C library of the oldest desktop a Linux release must run on (Ubuntu 22.04).
constexpr const char* kGlibcCeiling = "2.35";

// The player, and every ELF or PE file beside it: one machine and one system; on Windows the
// DLLs they import and the player's subsystem, on Linux the C library's version.
void CheckBinaries(ReleaseReport& report, const ReleaseFiles& files);
// The demo as the inspector checks it, in the release's folder, plug-ins probed from their
// headers (nothing of the release runs); every file it names there; its end.
void CheckDemo(ReleaseReport& report, const ReleaseFiles& files);

void WriteReleaseText(const ReleaseReport& report, std::FILE* out);
void WriteReleaseJson(const ReleaseReport& report, std::FILE* out);
