// demo_report.h: what a demo holds and every problem in it, found without playing it.
//
//     InspectOptions probes;
//     probes.probeMusic = [](const std::string& file) { return ProbeMusicFile(file.c_str()); };
//     probes.probeModule = [](std::string_view name) { return ProbeModule(name, PluginExportNames()); };
//     probes.lineChecks = {...};    // optional: plug-ins' lines read as they read them
//     DemoReport report = InspectDemo("data/demo.file", probes);   // paths relative to the working directory
//     for (const Problem& p : report.problems) std::cerr << p.where << ": " << p.message << "\n";
//     return report.exitStatus();   // 0: no problem, 1: warnings only, 2: the player would stop
//
// The demo is read and compiled by the model exactly as the player reads and prepares it
// (model/demo_reader.h, CompileLayer), with no plug-in called and no music played. What each
// plug-in and music file it names holds is asked of the probes the caller hands in
// (InspectOptions): a program hands in the real ones, which load a plug-in in a child process
// (platform/modules/module_probe.h) and decode a music file whole (platform/audio/music_probe.h).
// The lines of a plug-in that a check handed in knows (InspectOptions::lineChecks) are read by
// that check, as the plug-in reads them.
//
// Problems name their place as "<demo file>:<line>" where the file has one, or as the place
// function of InspectOptions names it (a demo built from a source: "demo.toml:14:3").
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "model/demo_length.h"
#include "model/demo_model.h"
#include "model/demo_reader.h"
#include "platform/audio/music_probe.h"
#include "platform/modules/module_probe.h"
#include "plugins/description/plugin_description.h"
#include "plugins/plugin_exports.h"
#include "sound/sound.h"
#include "diagnostics/track_report.h"

struct Problem {
    enum class Severity { Error, Warning };
    Severity severity = Severity::Warning;
    std::string where;    // "data/demo.file:12", or the file alone
    std::string message;
    int32_t line = 0;     // the demo file's line; 0: the file as a whole
};

struct MusicReport {
    std::string file;                       // as the header names it; empty: none
    TSound::Kind kindByName = TSound::kNone;  // what the music player opens it as
    MusicFileProbe probe;                   // what the file holds
};

struct PluginReport {
    std::string name;  // as written in the demo
    int32_t line = 0;  // where the demo first names it
    ModuleProbe probe;
    // What its DescribeDLL says, read; nullopt: it has none, or the text does not read (warned).
    std::optional<PluginDescription> description;
    bool loads() const { return probe.outcome == ModuleProbe::Outcome::Loaded; }
    bool hasExport(std::string_view name) const;
};

// A compiled line that reaches a plug-in the demo lists, whether or not that plug-in loads.
struct PluginLine {
    int32_t plugin = 0;        // in DemoReport::plugins
    int32_t scene = 0, layer = 0;
    int32_t compiled = 0;      // its index in the layer's CompiledStack
    int32_t line = 0;          // the demo file's line it comes from; 0: unknown
};

// Where a compiled line goes: a plug-in of `plugins` (0 or more), or why none.
enum LineTarget : int32_t {
    kEndsDemo = -1,         // its command word is "exit"
    kNoListedPlugin = -2,   // its command word names no plug-in the demo lists
    kPluginNotLoaded = -3,  // the plug-in does not load
    kNoExecuteExport = -4,  // the plug-in has no ExecuteDLL
};

struct DemoReport {
    std::string demoFile;  // the path read
    bool opened = false;   // the file opened; otherwise the model is empty
    bool read = false;     // read to its end without an input error
    bool compiled = false; // and every layer compiled
    DemoModel model;       // as far as it was read, compiled as far as that went
    DemoSourceLines lines;
    MusicReport music;
    MusicReport loadingMusic;
    std::vector<PluginReport> plugins;  // in the order the demo names them
    // The target of every compiled line, layer after layer in demo order: the lines of the
    // n-th layer of the demo start at layerFirstTarget[n].
    std::vector<int32_t> targets;
    std::vector<size_t> layerFirstTarget;
    std::vector<size_t> sceneFirstLayer;  // the n of each scene's first layer
    std::vector<PluginLine> pluginLines;  // in demo order
    // Every file the plug-in line checks read (a shader, the images it names), in the order read.
    std::vector<std::string> checkedFiles;
    std::optional<int32_t> endMs;  // when the demo ends by itself; nullopt: never, or not compiled
    // How long it plays, as the capture bounds it (model/demo_length.h): its own end, else the end
    // of a stream that is its music and plays; nullopt: nothing bounds it, or not compiled.
    std::optional<DemoPlayLength> length;
    std::vector<TrackReport> tracks;  // the controller tracks (track_report.h)
    // Filled in by a program that read a demo source: [scene][block], the position of each bound
    // the source wrote in bars and beats or in orders and rows ("bar 7 beat 1"), "" for one in
    // seconds; empty for a demo file.
    struct MusicalBlock {
        std::string start, end;
    };
    std::vector<std::vector<MusicalBlock>> musicalBlocks;
    std::vector<Problem> problems;
    // What the checks could not do, said once each; these count as no problem.
    std::vector<std::string> notes;

    int exitStatus() const;
    // The targets of one layer's compiled lines.
    const int32_t* layerTargets(int32_t scene, int32_t layer) const;
    std::string where(int32_t line) const;  // by place, else "<demoFile>:<line>"; the file alone for 0
    void add(Problem::Severity severity, int32_t line, std::string message);  // placed by where(line)
    Problem placed(Problem::Severity severity, int32_t line, std::string message) const;  // as add makes it
    void addAll(std::vector<Problem>&& held);  // problems a check held back, in their order

    // Names a line as InspectOptions::place does; empty: "<demoFile>:<line>".
    DemoLinePlace place;
};

// One compiled script line that reaches a plug-in, as a PluginLineCheck is handed it.
struct PluginLineText {
    // What ExecuteDLL receives: the line after its first blank, with ",scene,layer" joined to it
    // (empty for a line without a blank).
    std::string_view text;
    std::string_view written;  // the same as the author wrote it, without the ",scene,layer"
    int32_t line = 0;          // the demo file's line it comes from; 0: unknown
};

// What a PluginLineCheck is told of the demo beside its lines.
struct PluginLineDemo {
    bool music = false;  // the demo names music (its own or the loading music) for the plug-ins to show
};

// What a PluginLineCheck found in the lines it was handed.
struct PluginLineFindings {
    struct Finding {
        Problem::Severity severity = Problem::Severity::Warning;
        int32_t line = 0;  // the demo file's line (PluginLineText::line)
        std::string message;
    };
    std::vector<Finding> problems;   // in the order found
    std::vector<std::string> files;  // every file read for them, as found, in the order read
    std::vector<std::string> notes;  // what the check could not do, said once each
    // Files the lines name that are found only by ignoring case (platform/files/find_file.h),
    // each once: every one is warned about as the report's own such names are.
    struct FoundByCase {
        int32_t line = 0;
        std::string written, found;
    };
    std::vector<FoundByCase> foundByCase;
};

// The script lines of one plug-in read as that plug-in reads them, which only a program that
// knows the plug-in can do: the inspector and the preview hand in the shader plug-in's
// (shader_compile.h).
struct PluginLineCheck {
    // The lines of every plug-in the demo names whose file has this name ("shader.so"), as the
    // loader finds it: the path written, the one it retries, or either found in another case
    // (platform/module_loader.h).
    std::string pluginFile;
    // Called once, for a demo that compiled and has such lines, with all of them in demo order.
    std::function<void(std::span<const PluginLineText> lines, const PluginLineDemo& demo, PluginLineFindings& found)> check;
};

// What the inspector asks of the world outside the demo file. Both probes are needed; a preview that has
// loaded the plug-ins already answers from its registry instead of loading them again.
struct InspectOptions {
    std::function<MusicFileProbe(const std::string& file)> probeMusic;  // a music file, by the demo's name for it
    std::function<ModuleProbe(std::string_view name)> probeModule;      // a plug-in, by its name as written
    // How problems name a line of the demo file (0: the whole file), and the reader's errors
    // with them; optional. A demo built from a source hands in its places (DemoInput::places).
    DemoLinePlace place;
    // Plug-ins whose lines are read as they read them (PluginLineCheck); optional.
    std::vector<PluginLineCheck> lineChecks;
    // The controller tracks the plug-ins will read (track_report.h); left out:
    // data/controllers.txt of the working directory.
    std::optional<ControllerText> controllers;
};

// Throws std::invalid_argument when a probe is missing.
DemoReport InspectDemo(const std::string& demoFile, const InspectOptions& options);
// The checks alone, for a program that has read the demo at `demoFile` already, to play it: the
// model as InspectDemo reads it (ReadDemoAsPlayer, without an input error) and compiled
// (CompileDemo), with the reader's record of where its parts stand (its `lines`). The report is
// the one InspectDemo gives for that file.
DemoReport InspectCompiledDemo(const std::string& demoFile, DemoModel model, DemoSourceLines lines,
                               const InspectOptions& options);

// Music that runs out this long before the demo ends gets a warning.
constexpr int32_t kSilentEndWarningMs = 60000;
