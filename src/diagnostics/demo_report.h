// demo_report.h: what a demo holds and every problem in it, found without playing it.
//
//     InspectOptions probes;
//     probes.probeMusic = [](const std::string& file) { return ProbeMusicFile(file.c_str()); };
//     probes.probeModule = [](std::string_view name) { return ProbeModule(name, PluginExportNames()); };
//     probes.compileShader = ...;   // optional: shaders compiled on an OpenGL context
//     DemoReport report = InspectDemo("data/demo.file", probes);   // paths relative to the working directory
//     for (const Problem& p : report.problems) std::cerr << p.where << ": " << p.message << "\n";
//     return report.exitStatus();   // 0: no problem, 1: warnings only, 2: the player would stop
//
// The demo is read and compiled by the model exactly as the player reads and prepares it
// (model/demo_reader.h, CompileLayer), with no plug-in called and no music played. What each
// plug-in and music file it names holds is asked of the probes the caller hands in
// (InspectOptions): a program hands in the real ones, which load a plug-in in a child process
// (platform/module_probe.h) and decode a music file whole (platform/audio/music_probe.h).
// Lines of a plug-in whose file is named shader.so are read as the shader plug-in reads them:
// their shader files and the images those name are read here, and the shaders compiled by the
// compiler handed in, if any (a note says they were not, where none is).
// Problems name their place as "<demo file>:<line>" where the file has one, or as the place
// function of InspectOptions names it (a demo built from a source: "demo.toml:14:3").
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "model/demo_length.h"
#include "model/demo_model.h"
#include "model/demo_reader.h"
#include "platform/audio/music_probe.h"
#include "platform/module_probe.h"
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

// What a shader compiler made of one shader file's text, as the shader plug-in compiles it.
struct ShaderCompile {
    std::string unavailable;       // not empty: nothing could compile it (why; no OpenGL context, say)
    bool compiles = false;         // compiled and linked
    // Otherwise what the plug-in would write: "data/sky.frag: does not compile:", then each of
    // the compiler's complaints at the author's own lines ("data/sky.frag:12:5: error: ...").
    std::vector<std::string> messages;

    static ShaderCompile Unavailable(std::string why) {
        ShaderCompile result;
        result.unavailable = std::move(why);
        return result;
    }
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
    std::vector<std::string> shaderFiles; // every shader and image the shader lines made the checks read
    std::optional<int32_t> endMs;  // when the demo ends by itself; nullopt: never, or not compiled
    // How long it plays, as the capture bounds it (model/demo_length.h): its own end, else the end
    // of a stream that is its music and plays; nullopt: nothing bounds it, or not compiled.
    std::optional<DemoPlayLength> length;
    std::vector<TrackReport> tracks;  // the controller tracks (track_report.h)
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

// What the inspector asks of the world outside the demo file. Both probes are needed; a preview that has
// loaded the plug-ins already answers from its registry instead of loading them again.
struct InspectOptions {
    std::function<MusicFileProbe(const std::string& file)> probeMusic;  // a music file, by the demo's name for it
    std::function<ModuleProbe(std::string_view name)> probeModule;      // a plug-in, by its name as written
    // How problems name a line of the demo file (0: the whole file), and the reader's errors
    // with them; optional. A demo built from a source hands in its places (DemoInput::places).
    DemoLinePlace place;
    // The shader plug-in's lines compiled, from its file's name and text; optional.
    std::function<ShaderCompile(const std::string& file, const std::string& text)> compileShader;
    // The controller tracks the plug-ins will read (track_report.h); left out:
    // data/controllers.txt of the working directory.
    std::optional<ControllerText> controllers;
};

// Throws std::invalid_argument when a probe is missing.
DemoReport InspectDemo(const std::string& demoFile, const InspectOptions& options);

// Music that runs out this long before the demo ends gets a warning.
constexpr int32_t kSilentEndWarningMs = 60000;
