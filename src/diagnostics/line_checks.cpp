// Where each compiled line goes, and the lines that do not do what they look like they do.
#include <climits>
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
void checkReferences(const DemoReport& report, std::vector<Problem>& problems, const TFX& effect, std::string_view line,
                     int32_t fileLine) {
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
        problems.push_back(report.placed(Problem::Severity::Warning, fileLine, message));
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

LineCheck::LineCheck(DemoReport& report, std::vector<TrackMention>& trackMentions)
    : report_(report), trackMentions_(trackMentions) {}

// Each layer is walked right after it compiles, while its lines are still in the cache: on a
// large demo a walk of them all afterwards missed the cache at nearly every layer.
void LineCheck::through(int32_t scene, int32_t layer) {
    const DemoModel& model = report_.model;
    if (!started_) {
        // The names as they stand once the file is read (or, past an input error, as
        // CheckPlugins lists them).
        for (const PluginReport& plugin : report_.plugins) pluginNames_.Add(plugin.name);
        // At most one compiled line for each authored one: a large demo's lists are not
        // copied over and over as they grow.
        report_.targets.reserve(report_.lines.scriptLines.size());
        report_.pluginLines.reserve(report_.lines.scriptLines.size());
        started_ = true;
    }
    for (; nextScene_ < model.SceneCount() && (nextScene_ < scene || (nextScene_ == scene && nextLayer_ <= layer));) {
        if (nextLayer_ == 0) report_.sceneFirstLayer.push_back(report_.layerFirstTarget.size());
        if (nextLayer_ < model.Scenes[static_cast<size_t>(nextScene_)]->LayerCount()) {
            walk(nextScene_, nextLayer_);
            ++nextLayer_;
        } else {
            ++nextScene_;
            nextLayer_ = 0;
        }
    }
}

void LineCheck::walk(int32_t i, int32_t k) {
    report_.layerFirstTarget.push_back(report_.targets.size());
    const TFX& effect = report_.model.Scenes[static_cast<size_t>(i)]->Layers[static_cast<size_t>(k)]->Effect;
    const std::span<const int32_t> written = report_.lines.script(i, k);
    auto fileLine = [&](int32_t authored) {
        return static_cast<size_t>(authored) < written.size() ? written[static_cast<size_t>(authored)] : 0;
    };
    for (int32_t a = 0; a < effect.MainStack.Count(); ++a) {
        const std::string_view line = effect.MainStack.Items()[static_cast<size_t>(a)];
        checkReferences(report_, pending_, effect, line, fileLine(a));
        FindTrackMentions(line, fileLine(a), trackMentions_);
    }

    // Compilation drops the lines that come out empty; only then do the compiled lines
    // stand at other indexes than the authored ones they come from.
    std::vector<int32_t> from;
    if (effect.CompiledStack.Count() != effect.MainStack.Count()) {
        try {
            from = effect.compiledSources();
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
            joined_.assign(line);
            joined_ += "," + std::to_string(i) + "," + std::to_string(k);
            word = joined_;
        }
        int32_t target;
        if (LineExitsDemo(line)) {
            target = kEndsDemo;
        } else if (const int32_t found = pluginIndex(word); found >= 0) {
            target = found;  // whether its plug-in loads is known in finish()
            report_.pluginLines.push_back({found, i, k, n, at});
            const size_t p = static_cast<size_t>(found);
            if (p < described_.size() && described_[p]) {
                const std::string_view args = blank == std::string_view::npos ? std::string_view{} : line.substr(blank + 1);
                // Past the lines listed only the count is said: no sentence is made for them.
                if (misfits_[p] >= kMisfitsListed) {
                    if (!LineFits(*described_[p], args)) ++misfits_[p];
                } else if (std::string misfit = LineMisfit(*described_[p], report_.plugins[p].name, args); !misfit.empty()) {
                    ++misfits_[p];
                    pending_.push_back(report_.placed(Problem::Severity::Warning, at, std::move(misfit)));
                }
            }
        } else {
            target = kNoListedPlugin;
            const std::string message =
                looksLikeExit(line)
                    ? "the line " + shown(line) + " does not end the demo: only a line whose command word is exactly "
                                                  "'exit', followed by a blank, does (the player reads the word " + shown(word) + ")"
                    : "the line " + shown(line) + " is never sent: its command word " + shown(word) +
                          " names no plug-in the demo lists";
            pending_.push_back(report_.placed(Problem::Severity::Warning, at, message));
        }
        report_.targets.push_back(target);
    }
}

// Lines of one layer, and often of the next ones, go to the same plug-in: the last one found
// is asked first.
int32_t LineCheck::pluginIndex(std::string_view word) {
    if (lastPlugin_ >= 0 && pluginNames_.Items()[static_cast<size_t>(lastPlugin_)] == word) return lastPlugin_;
    const int32_t found = pluginNames_.IndexOf(word);
    if (found >= 0) lastPlugin_ = found;
    return found;
}

void LineCheck::describedBy(const InspectOptions& options) {
    described_.assign(report_.plugins.size(), nullptr);
    misfits_.assign(report_.plugins.size(), 0);
    for (size_t p = 0; p < report_.plugins.size(); ++p) {
        const PluginReport& plugin = report_.plugins[p];
        if (!plugin.description || !plugin.loads() || !plugin.hasExport(PluginExportName(PluginExport::Execute))) continue;
        bool readByCheck = false;
        for (const PluginLineCheck& check : options.lineChecks)
            readByCheck = readByCheck || (check.check && PluginLoadsFrom(plugin, check.pluginFile));
        if (!readByCheck) described_[p] = &*plugin.description;
    }
}

void LineCheck::finish() {
    through(INT32_MAX, INT32_MAX);
    std::vector<int64_t> linesWithoutExecute(report_.plugins.size());
    std::vector<bool> hasExecute;
    for (const PluginReport& plugin : report_.plugins) hasExecute.push_back(plugin.hasExport(PluginExportName(PluginExport::Execute)));
    for (int32_t& target : report_.targets) {
        if (target < 0) continue;
        const size_t found = static_cast<size_t>(target);
        if (!report_.plugins[found].loads()) target = kPluginNotLoaded;
        else if (!hasExecute[found]) target = kNoExecuteExport, ++linesWithoutExecute[found];
    }
    // Problems only for a demo that compiled: past an input error the lines say nothing sure.
    if (!report_.compiled) return;
    report_.addAll(std::move(pending_));
    for (size_t p = 0; p < misfits_.size(); ++p)
        if (misfits_[p] > kMisfitsListed)
            report_.add(Problem::Severity::Warning, report_.plugins[p].line,
                        std::to_string(misfits_[p] - kMisfitsListed) + " more lines of the plug-in '" + report_.plugins[p].name +
                            "' do not fit its description (" + std::to_string(misfits_[p]) + " in all; the first " +
                            std::to_string(kMisfitsListed) + " are listed)");
    for (size_t p = 0; p < report_.plugins.size(); ++p)
        if (linesWithoutExecute[p] > 0)
            report_.add(Problem::Severity::Warning, report_.plugins[p].line,
                        "the plug-in '" + report_.plugins[p].name + "' has no ExecuteDLL, yet " +
                            std::to_string(linesWithoutExecute[p]) +
                            (linesWithoutExecute[p] == 1 ? " line names it: it reaches" : " lines name it: they reach") +
                            " nothing");
}
