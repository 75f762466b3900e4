// Where each compiled line goes, and the lines that do not do what they look like they do.
#include <stdexcept>
#include <string>
#include <vector>

#include "common/demo_file_error.h"
#include "diagnostics/checks.h"
#include "model/demo_end.h"

namespace {
std::string shown(std::string_view text) { return "'" + quoteFoundText(text) + (text.size() > 40 ? "...'" : "'"); }

bool isNameByte(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_';
}

// "Name[k]" references in an authored line that no variable of the layer fills in. A variable
// fills in every "Name[slot]" for slots 0 to min(LastIndex, 3), wherever the text stands, so a
// reference is filled when some variable's name ends the text before its bracket.
void checkReferences(DemoReport& report, const TFX& effect, std::string_view line, int32_t fileLine) {
    const int32_t count = std::min<int64_t>(effect.Variables.Count(), static_cast<int64_t>(effect.Variables.Variables.size()));
    std::vector<std::string> reported;
    for (size_t open = line.find('['); open != std::string_view::npos; open = line.find('[', open + 1)) {
        if (open + 2 >= line.size() || line[open + 1] < '0' || line[open + 1] > '9' || line[open + 2] != ']') continue;
        size_t start = open;
        while (start > 0 && isNameByte(line[start - 1])) --start;
        if (start == open) continue;
        const std::string_view before = line.substr(0, open);
        const int slot = line[open + 1] - '0';
        bool filled = false;
        const RVariable* sameName = nullptr;
        for (int32_t v = 0; v < count && !filled; ++v) {
            const RVariable& variable = effect.Variables.Variables[static_cast<size_t>(v)];
            const std::string_view name = variable.Name;
            if (name.empty() || before.size() < name.size() || before.substr(before.size() - name.size()) != name) continue;
            if (slot <= std::min<int>(variable.LastIndex, 3)) filled = true;
            else if (name.size() == open - start) sameName = &variable;
        }
        if (filled) continue;
        const std::string reference(line.substr(start, open + 3 - start));
        if (std::find(reported.begin(), reported.end(), reference) != reported.end()) continue;
        reported.push_back(reference);
        const std::string message =
            sameName ? "the reference " + shown(reference) + " is past the last slot its variable fills (" +
                           std::to_string(std::min<int>(sameName->LastIndex, 3)) + "): it is sent as written"
                     : "the reference " + shown(reference) + " names no variable of its layer: it is sent as written";
        report.add(Problem::Severity::Warning, fileLine, message);
    }
}

// A line that looks like it ends the demo and does not: its first word, cut at a blank, tab or
// comma, is "exit" in some case, but the word the player reads is not exactly "exit".
bool looksLikeExit(std::string_view line) {
    const size_t end = line.find_first_of(" \t,");
    const std::string_view word = line.substr(0, end);
    if (word.size() != 4) return false;
    for (size_t i = 0; i < 4; ++i)
        if ((word[i] | 0x20) != "exit"[i]) return false;
    return true;
}
}  // namespace

// Problems only for a demo that compiled: past an input error the lines say nothing sure.
void CheckLines(DemoReport& report, std::vector<TrackMention>& trackMentions) {
    TStringCollection pluginNames;  // in the order of report.plugins, each once
    for (const PluginReport& plugin : report.plugins) pluginNames.Add(plugin.name);
    std::vector<int64_t> linesWithoutExecute(report.plugins.size());
    std::vector<bool> hasExecute;
    for (const PluginReport& plugin : report.plugins) hasExecute.push_back(plugin.hasExport("ExecuteDLL"));

    const DemoModel& model = report.model;
    std::string joined;
    for (int32_t i = 0; i < model.SceneCount(); ++i) {
        const TDemoScene& scene = *model.Scenes[static_cast<size_t>(i)];
        report.sceneFirstLayer.push_back(report.layerFirstTarget.size());
        for (int32_t k = 0; k < scene.LayerCount(); ++k) {
            report.layerFirstTarget.push_back(report.targets.size());
            const TFX& effect = scene.Layers[static_cast<size_t>(k)]->Effect;
            const std::span<const int32_t> written = report.lines.script(i, k);
            auto fileLine = [&](int32_t authored) {
                return static_cast<size_t>(authored) < written.size() ? written[static_cast<size_t>(authored)] : 0;
            };
            for (int32_t a = 0; a < effect.MainStack.Count(); ++a) {
                const std::string_view line = effect.MainStack.Items()[static_cast<size_t>(a)];
                if (report.compiled) checkReferences(report, effect, line, fileLine(a));
                FindTrackMentions(line, fileLine(a), trackMentions);
            }

            // Compilation drops the lines that come out empty; only then do the compiled lines
            // stand at other indexes than the authored ones they come from.
            std::vector<int32_t> from;
            if (effect.CompiledStack.Count() != effect.MainStack.Count()) {
                try {
                    from = effect.CompiledSources();
                } catch (const std::length_error&) {
                }
            }
            for (int32_t n = 0; n < effect.CompiledStack.Count(); ++n) {
                const std::string_view line = effect.CompiledStack.Items()[static_cast<size_t>(n)];
                const int32_t at = from.empty() ? fileLine(n) : static_cast<size_t>(n) < from.size() ? fileLine(from[n]) : 0;
                // The command word, as the player cuts it from the line with ",scene,layer" joined.
                const size_t blank = line.find(' ');
                std::string_view word = line.substr(0, blank);
                if (blank == std::string_view::npos) {
                    joined.assign(line);
                    joined += "," + std::to_string(i) + "," + std::to_string(k);
                    word = joined;
                }
                int32_t target;
                if (LineExitsDemo(line)) {
                    target = kEndsDemo;
                } else if (const int32_t found = pluginNames.IndexOf(word); found >= 0) {
                    const PluginReport& plugin = report.plugins[static_cast<size_t>(found)];
                    target = !plugin.loads() ? kPluginNotLoaded : !hasExecute[static_cast<size_t>(found)] ? kNoExecuteExport : found;
                    if (target == kNoExecuteExport) ++linesWithoutExecute[static_cast<size_t>(found)];
                    report.pluginLines.push_back({found, i, k, n, at});
                } else {
                    target = kNoListedPlugin;
                    const std::string message =
                        looksLikeExit(line)
                            ? "the line " + shown(line) + " does not end the demo: only a line whose command word is exactly "
                                                          "'exit', followed by a blank, does (the player reads the word " + shown(word) + ")"
                            : "the line " + shown(line) + " is never sent: its command word " + shown(word) +
                                  " names no plug-in the demo lists";
                    if (report.compiled) report.add(Problem::Severity::Warning, at, message);
                }
                report.targets.push_back(target);
            }
        }
    }
    for (size_t p = 0; p < report.plugins.size(); ++p)
        if (report.compiled && linesWithoutExecute[p] > 0)
            report.add(Problem::Severity::Warning, report.plugins[p].line,
                       "the plug-in '" + report.plugins[p].name + "' has no ExecuteDLL, yet " +
                           std::to_string(linesWithoutExecute[p]) +
                           (linesWithoutExecute[p] == 1 ? " line names it: it reaches" : " lines name it: they reach") +
                           " nothing");
}
