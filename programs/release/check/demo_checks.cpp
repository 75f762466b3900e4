// The demo of a release: the inspector's checks run in the release's folder, every file the demo
// names looked up there, and its end.
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <fstream>
#include <functional>
#include <tuple>

#include "diagnostics/demo_report.h"
#include "lib/shader_compile/shader_compile.h"
#include "platform/audio/music_probe.h"
#include "platform/modules/module_loader.h"
#include "programs/release/check/release_report.h"

namespace {
using Severity = ReleaseProblem::Severity;
constexpr const char* kDemoFile = "data/demo.file";

// Every path of a demo is relative to the working folder, so the checks run in the release's.
class WorkingFolder {
public:
    explicit WorkingFolder(const std::string& folder) {
        char here[4096];
        if (getcwd(here, sizeof here)) previous_ = here;
        if (chdir(folder.c_str()) != 0) error_ = folder + ": " + std::strerror(errno);
    }
    ~WorkingFolder() {
        // Back where the caller was; should that folder have gone, there is nowhere better.
        if (!previous_.empty()) (void)!chdir(previous_.c_str());
    }
    const std::string& error() const { return error_; }

private:
    std::string previous_, error_;
};

// Where the player of the release's system finds a plug-in: the name written, then its retry.
std::vector<std::string> pluginPaths(const ReleaseReport& report, const std::string& name) {
    const bool windows = report.playerHeader.format == BinaryHeader::Format::Pe;
    std::vector<std::string> paths{ModuleLoadPath(name)};
    const std::string retry = report.player.empty() ? ModuleRetryPath(name)
                              : windows             ? ModuleRetryPath(name, ".dll", ".so")
                                                    : ModuleRetryPath(name, ".so", ".dll");
    if (!retry.empty()) paths.push_back(retry);
    return paths;
}

// The first of the paths that the release holds, exactly or but for case.
NameMatch findAny(const ReleaseFiles& files, const std::vector<std::string>& paths) {
    NameMatch caseOnly;
    for (const std::string& path : paths) {
        const NameMatch match = files.find(path);
        if (match.kind == NameMatch::Kind::Exact) return match;
        if (match.kind == NameMatch::Kind::CaseOnly && caseOnly.kind == NameMatch::Kind::Missing) caseOnly = match;
    }
    return caseOnly;
}

// A plug-in as its header describes it: the release's code is never run, not even its
// initialisation, and a DLL is read as well as a Linux library.
ModuleProbe probeByHeader(const ReleaseReport& report, const ReleaseFiles& files, std::string_view name) {
    ModuleProbe probe;
    const NameMatch match = findAny(files, pluginPaths(report, std::string(name)));
    if (match.kind == NameMatch::Kind::Missing) {
        probe.path = ModuleLoadPath(name);
        probe.error = "No such file or directory";
        return probe;
    }
    probe.found = true;
    probe.path = match.actual;
    probe.caseDiffers = match.kind == NameMatch::Kind::CaseOnly;  // the inspector warns about it
    for (const ReleaseBinary& binary : report.binaries) {
        if (binary.path != match.actual) continue;
        if (binary.header.kind != BinaryHeader::Kind::Library) {
            probe.error = "not a library: " + DescribeBinary(binary.header);
            return probe;
        }
        probe.outcome = ModuleProbe::Outcome::Loaded;
        for (const std::string& wanted : PluginExportNames())
            for (const std::string& has : binary.header.exports)
                if (has == wanted) {
                    probe.exports.push_back(wanted);
                    break;
                }
        return probe;
    }
    probe.error = "not a library (no ELF or PE header)";
    return probe;
}

// Whether the release holds the file at one of the paths; an error when it does not (a name of
// another case is the inspector's warning). True when it is missing.
bool checkName(ReleaseReport& report, const ReleaseFiles& files, const std::string& place, const std::string& what,
               const std::string& name, const std::vector<std::string>& paths) {
    const NameMatch match = findAny(files, paths);
    const std::string at = place.empty() ? "" : place + ": ";
    if (match.kind == NameMatch::Kind::Missing) {
        std::string looked;
        for (const std::string& path : paths) looked += (looked.empty() ? "" : " and ") + ReleaseFiles::normalized(path);
        report.add(Severity::Error, place, at + what + " '" + name + "' is not in the release (looked for " + looked + ")");
    }
    return match.kind == NameMatch::Kind::Missing;
}
}  // namespace

void CheckDemo(ReleaseReport& report, const ReleaseFiles& files) {
    const NameMatch demo = files.find(kDemoFile);
    if (demo.kind != NameMatch::Kind::Exact) {
        report.add(Severity::Error, kDemoFile,
                   std::string(kDemoFile) + " is not in the release" +
                       (demo.kind == NameMatch::Kind::CaseOnly ? " (" + demo.actual + " is, but the player opens " + kDemoFile + ")" : "") +
                       ": the player has no demo to play");
        return;
    }
    const WorkingFolder here(files.folder());
    if (!here.error().empty()) {
        report.notes.push_back("the demo is not checked: " + here.error());
        return;
    }
    HeadlessShaderCompiler compiler;  // made only when the demo has a shader line
    InspectOptions options;
    options.probeMusic = [](const std::string& file) { return ProbeMusicFile(file.c_str()); };
    options.probeModule = [&](std::string_view name) { return probeByHeader(report, files, name); };
    options.lineChecks = {ShaderLineCheck(std::ref(compiler))};
    const DemoReport inspected = InspectDemo(kDemoFile, options);
    report.demoChecked = true;
    report.endMs = inspected.endMs;
    // The files the demo names: a missing one is said here, by the release's rules, in place of
    // the inspector's "is not found", which goes by this machine's.
    ReleaseReport named;
    std::vector<std::string> replaced;  // the inspector's words for what is said here
    for (const PluginReport& plugin : inspected.plugins)
        if (checkName(named, files, inspected.where(plugin.line), "the plug-in", plugin.name, pluginPaths(report, plugin.name)))
            replaced.push_back("the plug-in '" + plugin.name + "' is not found");
    for (const auto& [music, line, role] : {std::tuple{&inspected.music, 2, "the demo music"}, {&inspected.loadingMusic, 3, "the loading music"}})
        if (!music->file.empty() && checkName(named, files, inspected.where(line), role, music->file, {music->file}))
            replaced.push_back(std::string(role) + " '" + music->file + "' is not found");
    for (const Problem& p : inspected.problems) {
        const bool said = std::any_of(replaced.begin(), replaced.end(), [&](const std::string& r) { return p.message.rfind(r, 0) == 0; });
        if (!said) report.add(p.severity == Problem::Severity::Error ? Severity::Error : Severity::Warning, p.where, p.where + ": " + p.message);
    }
    for (const std::string& note : inspected.notes) report.notes.push_back(note);
    report.problems.insert(report.problems.end(), named.problems.begin(), named.problems.end());
    std::vector<std::string> read;  // a file several shaders read, said once
    for (const std::string& file : inspected.checkedFiles)
        if (std::find(read.begin(), read.end(), file) == read.end()) {
            read.push_back(file);
            checkName(report, files, "", "the file", file, {file});
        }

    if (inspected.compiled && !inspected.endMs)
        report.add(Severity::Warning, kDemoFile,
                   std::string(kDemoFile) + ": the demo never ends by itself (no scene ends on 'exit'): it plays until someone stops it");
}
