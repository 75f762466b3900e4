// InspectDemo: reads and compiles the demo as the player does, then runs every check.
#include <algorithm>
#include <cstdint>
#include <iterator>
#include <span>
#include <stdexcept>
#include <string>
#include <string_view>
#include <unordered_set>

#include "common/demo_file_error.h"
#include "diagnostics/checks.h"
#include "model/demo_end.h"

namespace {
// The error's own text: `where` already says its place.
void addError(DemoReport& report, int32_t line, const DemoFileError& error) {
    report.add(Problem::Severity::Error, line, error.detail());
}

// The model's compile walk, noting which layer an error stops at; each layer's lines are
// checked as soon as it compiles, and each scene, with whether it ends the demo, as soon as its
// last layer has (all while they are still in the cache).
void compile(DemoReport& report, LineCheck& lines, SceneCheck& scenes, std::vector<bool>& sceneEnds) {
    int32_t scene = 0, layer = 0;  // the layer compiled next: the one an error stops at
    CompileHooks hooks;
    hooks.layerCompiled = [&](int32_t i, int32_t k) {
        lines.through(i, k);
        scene = i, layer = k + 1;
    };
    hooks.sceneCompiled = [&](int32_t i) {
        sceneEnds.push_back(SceneEndsDemo(*report.model.Scenes[static_cast<size_t>(i)]));
        scenes.through(i);
        scene = i + 1, layer = 0;
    };
    try {
        CompileDemo(report.model, report.demoFile, hooks);
    } catch (const DemoFileError& error) {
        const DemoSourceLines::Layer* at = report.lines.layer(scene, layer);
        addError(report, at ? at->name : 0, error);
        return;
    }
    report.compiled = true;
}

// The plug-ins in the order the player's registry gets them: each name the first time an effect
// of the model lists it, with the line that effect lists it on.
void listPlugins(DemoReport& report) {
    std::unordered_set<std::string_view> named;  // views of the model's names
    const DemoModel& model = report.model;
    for (int32_t i = 0; i < model.SceneCount(); ++i)
        for (int32_t k = 0; k < model.Scenes[i]->LayerCount(); ++k) {
            const TStringCollection& plugins = model.Scenes[i]->Layers[k]->Effect.Plugins;
            const std::span<const int32_t> written = report.lines.plugins(i, k);
            for (int32_t n = 0; n < plugins.Count(); ++n) {
                const std::string_view name = plugins.Items()[n];
                if (!named.insert(name).second) continue;
                const int32_t line = static_cast<size_t>(n) < written.size() ? written[static_cast<size_t>(n)] : 0;
                report.plugins.push_back({std::string(name), line, {}, {}});
            }
        }
}

// The same for a complete reading, as the reader meets each name first, while its effect is
// in the cache: the effect being read is the model's last, and its plug-ins' lines the last
// noted. (Walking every layer again afterwards missed the cache at nearly every one.)
void notePlugin(DemoReport& report, std::string_view name) {
    const TFX& effect = report.model.Scenes.back()->Layers.back()->Effect;
    const int32_t n = effect.Plugins.IndexOf(name);
    int32_t line = 0;
    if (!report.lines.layers.empty() && n >= 0) {
        const DemoSourceLines::Layer& written = report.lines.layers.back();
        if (static_cast<uint32_t>(n) < written.pluginCount) line = report.lines.pluginLines[written.firstPlugin + static_cast<uint32_t>(n)];
    }
    report.plugins.push_back({std::string(name), line, {}, {}});
}

// Every check, on a report whose model opened (and was read, and compiled, as far as it went).
void check(DemoReport& report, const InspectOptions& options) {
    std::vector<TrackMention> trackMentions;
    LineCheck lines(report, trackMentions);
    std::vector<bool> sceneEnds;
    SceneCheck scenes(report);
    if (report.read) {
        // Probed first, so that each layer's lines are held against their plug-ins' descriptions
        // as it compiles, while they are in the cache.
        CheckPlugins(report, options);
        lines.describedBy(options);
        compile(report, lines, scenes, sceneEnds);
    }

    CheckEnd(report, sceneEnds);  // before the music, whose length is held against the end
    CheckMusic(report, options);
    if (!report.read) CheckPlugins(report, options);  // the player loads the names read before an error too
    // A demo cut short by an input error holds half-read scenes: what they lack says nothing.
    lines.finish();
    CheckPluginLines(report, options);
    if (report.read) scenes.finish();
    CheckTracks(report, options.controllers ? *options.controllers : ReadControllerText(), trackMentions);

    // Errors first, then in the order of the file; problems of the whole file last.
    auto line = [](const Problem& p) { return p.line > 0 ? int64_t{p.line} : INT64_MAX; };
    std::stable_sort(report.problems.begin(), report.problems.end(), [&](const Problem& a, const Problem& b) {
        if (a.severity != b.severity) return a.severity == Problem::Severity::Error;
        return line(a) < line(b);
    });
}

void needProbes(const InspectOptions& options) {
    if (!options.probeMusic || !options.probeModule)
        throw std::invalid_argument("InspectDemo: InspectOptions needs both probeMusic and probeModule");
}
}  // namespace

bool PluginReport::hasExport(std::string_view exportName) const {
    return std::find(probe.exports.begin(), probe.exports.end(), exportName) != probe.exports.end();
}

int DemoReport::exitStatus() const {
    int status = 0;
    for (const Problem& p : problems) status = std::max(status, p.severity == Problem::Severity::Error ? 2 : 1);
    return status;
}

const int32_t* DemoReport::layerTargets(int32_t scene, int32_t layer) const {
    if (static_cast<size_t>(scene) >= sceneFirstLayer.size()) return nullptr;
    const size_t n = sceneFirstLayer[static_cast<size_t>(scene)] + static_cast<size_t>(layer);
    return n < layerFirstTarget.size() ? targets.data() + layerFirstTarget[n] : nullptr;
}

std::string DemoReport::where(int32_t line) const { return DemoFilePlace(place, demoFile, line); }

void DemoReport::add(Problem::Severity severity, int32_t line, std::string message) {
    problems.push_back(placed(severity, line, std::move(message)));
}

Problem DemoReport::placed(Problem::Severity severity, int32_t line, std::string message) const {
    return {severity, where(line), std::move(message), line};
}

void DemoReport::addAll(std::vector<Problem>&& held) {
    problems.insert(problems.end(), std::make_move_iterator(held.begin()), std::make_move_iterator(held.end()));
    held.clear();
}

DemoReport InspectDemo(const std::string& demoFile, const InspectOptions& options) {
    needProbes(options);
    DemoReport report;
    report.demoFile = demoFile;
    report.place = options.place;
    try {
        DemoReadHooks hooks;
        hooks.place = options.place;
        hooks.pluginNamed = [&report](std::string_view name) { notePlugin(report, name); };
        ReadDemoAsPlayer(demoFile, report.model, hooks, &report.lines);
        report.opened = report.read = true;
    } catch (const DemoFileError& error) {
        report.opened = error.line() > 0;  // an error with no line: the file did not open
        addError(report, error.line(), error);
    }
    if (!report.opened) {
        report.model.Scenes.clear();  // nothing was read
        return report;
    }
    // Past an input error, what was read, as the player loads them, from the model.
    if (!report.read) {
        report.plugins.clear();
        listPlugins(report);
    }
    check(report, options);
    return report;
}

DemoReport InspectCompiledDemo(const std::string& demoFile, DemoModel model, DemoSourceLines lines,
                               const InspectOptions& options) {
    needProbes(options);
    DemoReport report;
    report.demoFile = demoFile;
    report.place = options.place;
    report.model = std::move(model);
    report.lines = std::move(lines);
    report.opened = report.read = true;
    listPlugins(report);
    check(report, options);  // compiling finds every layer compiled already
    return report;
}
