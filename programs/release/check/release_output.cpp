// The release check's report, for people and for programs.
#include <string>

#include "programs/inspect/report_output.h"
#include "programs/release/check/release_report.h"

int ReleaseReport::exitStatus() const {
    // The worst problem decides, whatever the order: a warning raises the status to 1, an error to
    // 2, and max keeps a later warning from lowering it.
    int status = 0;
    for (const ReleaseProblem& p : problems) status = std::max(status, p.severity == ReleaseProblem::Severity::Error ? 2 : 1);
    return status;
}

namespace {
// Counts below 1048576 are shown in KiB, the rest in MiB, with one decimal: 1536 gives "1.5 KiB"
// and 5242880 gives "5.0 MiB".
std::string sizeText(uint64_t bytes) {
    char text[48];
    if (bytes < 1024 * 1024) std::snprintf(text, sizeof text, "%.1f KiB", bytes / 1024.0);
    else std::snprintf(text, sizeof text, "%.1f MiB", bytes / (1024.0 * 1024.0));
    return text;
}

// Empty for a player that is neither PE nor ELF, so the JSON keeps its "system" key with an empty
// string.
std::string systemOf(const ReleaseReport& report) {
    switch (report.playerHeader.format) {
        case BinaryHeader::Format::Pe: return "windows";
        case BinaryHeader::Format::Elf: return "linux";
        default: return "";
    }
}

void put(std::FILE* out, const std::string& text) { std::fwrite(text.data(), 1, text.size(), out); }
}  // namespace

// Builds the whole report in one string and writes it in one go. The folder, player and demo lines
// are left out when there is nothing to say, while the files and problems lines are printed
// whatever was found.
void WriteReleaseText(const ReleaseReport& report, std::FILE* out) {
    std::string text = "release: " + EscapedBytes(report.release) + "\n";
    if (!report.folder.empty()) text += "folder: " + EscapedBytes(report.folder) + "\n";
    if (!report.player.empty()) {
        const BinaryHeader& p = report.playerHeader;
        text += "player: " + report.player + ", " + DescribeBinary(p);
        // windows() is false for an unrecognised file as well as for ELF, so Neither is ruled out
        // first; otherwise such a player would be called a Linux one.
        if (p.format != BinaryHeader::Format::Neither) text += " for " + std::string(report.windows() ? "Windows" : "Linux");
        // A subsystem other than these two adds nothing to the line.
        if (report.windows()) text += p.subsystem == kPeSubsystemGui ? " (GUI)" : p.subsystem == kPeSubsystemConsole ? " (console)" : "";
        if (!report.windows() && !p.glibcVersion.empty()) text += " (needs GLIBC_" + p.glibcVersion + ")";
        text += "\n";
    }
    text += "files: " + std::to_string(report.fileCount) + ", " + sizeText(report.bytes);
    if (report.archive) text += " (the archive " + sizeText(report.archiveBytes) + ")";
    text += "\n";
    if (report.demoChecked) {
        // Filled only when endMs is set, and read under the same condition: 12345 ms gives "ends
        // by itself at 12.3 s".
        char end[64];
        if (report.endMs) std::snprintf(end, sizeof end, "ends by itself at %.1f s", *report.endMs / 1000.0);
        text += "demo: " + std::string(report.endMs ? end : "does not end by itself") + "\n";
    }
    for (const std::string& note : report.notes) text += "note: " + EscapedBytes(note) + "\n";
    text += "problems:" + std::string(report.problems.empty() ? " none\n" : "\n");
    for (const ReleaseProblem& p : report.problems)
        text += std::string("  ") + (p.severity == ReleaseProblem::Severity::Error ? "error: " : "warning: ") + EscapedBytes(p.text) + "\n";
    put(out, text);
}

// Writes one object on one line. Strings from the report go through AppendJsonString, which also
// supplies their quotes; numbers and fixed words are appended directly.
void WriteReleaseJson(const ReleaseReport& report, std::FILE* out) {
    std::string json = "{\"release\":";
    AppendJsonString(json, report.release);
    json += ",\"folder\":";
    AppendJsonString(json, report.folder);
    json += ",\"system\":";
    AppendJsonString(json, systemOf(report));
    json += ",\"player\":";
    if (report.player.empty()) {
        json += "null";
    } else {
        const BinaryHeader& p = report.playerHeader;
        json += "{\"file\":";
        AppendJsonString(json, report.player);
        json += ",\"machine\":";
        AppendJsonString(json, p.format == BinaryHeader::Format::Neither ? "" : MachineName(p.machine, p.machineNumber));
        json += ",\"bits\":" + std::to_string(p.bits);
        if (report.windows()) json += ",\"subsystem\":" + std::to_string(p.subsystem);
        if (!p.glibcVersion.empty()) {
            json += ",\"glibc\":";
            AppendJsonString(json, p.glibcVersion);
        }
        json += "}";
    }
    json += ",\"files\":" + std::to_string(report.fileCount) + ",\"bytes\":" + std::to_string(report.bytes);
    json += ",\"archiveBytes\":" + (report.archive ? std::to_string(report.archiveBytes) : std::string("null"));
    // null stands both for a demo that does not end by itself and for one that was not checked,
    // since demoChecked is not written here.
    json += ",\"endsAtMs\":" + (report.endMs ? std::to_string(*report.endMs) : std::string("null"));
    json += ",\"notes\":[";
    for (size_t i = 0; i < report.notes.size(); ++i) {
        if (i) json += ",";
        AppendJsonString(json, report.notes[i]);
    }
    json += "],\"problems\":[";
    for (size_t i = 0; i < report.problems.size(); ++i) {
        const ReleaseProblem& p = report.problems[i];
        // The comma goes before each element but the first. The severity is one of two fixed
        // words, so it needs no escaping.
        json += std::string(i ? "," : "") + "{\"severity\":\"" + (p.severity == ReleaseProblem::Severity::Error ? "error" : "warning") +
                "\",\"file\":";
        AppendJsonString(json, p.file);
        json += ",\"message\":";
        AppendJsonString(json, p.text);
        json += "}";
    }
    // The same number runReleaseCheck returns for this report.
    json += "],\"exitStatus\":" + std::to_string(report.exitStatus()) + "}\n";
    put(out, json);
}
