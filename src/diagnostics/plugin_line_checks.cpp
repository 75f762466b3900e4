// The plug-ins' lines handed to the checks that read them as those plug-ins do.
#include <filesystem>
#include <string>
#include <vector>

#include "diagnostics/checks.h"
#include "platform/modules/module_loader.h"

namespace {
// Whether the plug-in's module is a file of this name: as written, retried, or as found (in
// another case, say).
bool loadsFrom(const PluginReport& plugin, const std::string& file) {
    namespace fs = std::filesystem;
    const std::string_view name = plugin.name;
    if (plugin.probe.found && fs::path(plugin.probe.path).filename() == file) return true;
    if (fs::path(ModuleLoadPath(name)).filename() == file) return true;
    const std::string retry = ModuleRetryPath(name);
    return !retry.empty() && fs::path(retry).filename() == file;
}

// The lines of the chosen plug-ins as ExecuteDLL receives them, in one buffer: a demo may have
// many of them, and a string each would cost an allocation a line.
class LineTexts {
public:
    void add(const DemoReport& report, const PluginLine& sent) {
        const TFX& effect =
            report.model.Scenes[static_cast<size_t>(sent.scene)]->Layers[static_cast<size_t>(sent.layer)]->Effect;
        const std::string_view compiled = effect.CompiledStack.Items()[static_cast<size_t>(sent.compiled)];
        Span span{texts_.size(), 0, 0, sent.line};
        // The text after the first blank; the ",scene,layer" joined to the line holds none.
        const size_t blank = compiled.find(' ');
        if (blank != std::string_view::npos) {
            texts_.append(compiled.substr(blank + 1));
            span.written = texts_.size() - span.at;
            texts_.append(",").append(std::to_string(sent.scene)).append(",").append(std::to_string(sent.layer));
            span.size = texts_.size() - span.at;
        }
        spans_.push_back(span);
    }

    bool empty() const { return spans_.empty(); }

    // Views into the buffer, which no longer grows.
    std::vector<PluginLineText> lines() const {
        std::vector<PluginLineText> lines;
        lines.reserve(spans_.size());
        const std::string_view all = texts_;
        for (const Span& s : spans_) lines.push_back({all.substr(s.at, s.size), all.substr(s.at, s.written), s.line});
        return lines;
    }

private:
    struct Span {
        size_t at, size, written;
        int32_t line;
    };
    std::string texts_;
    std::vector<Span> spans_;
};
}  // namespace

bool PluginLoadsFrom(const PluginReport& plugin, const std::string& file) { return loadsFrom(plugin, file); }

void CheckPluginLines(DemoReport& report, const InspectOptions& options) {
    if (!report.compiled) return;  // past an input error the lines say nothing sure
    for (const PluginLineCheck& check : options.lineChecks) {
        if (!check.check) continue;
        // Asked once a plug-in, not once a line: a large demo has millions of lines and few plug-ins.
        std::vector<bool> chosen(report.plugins.size());
        for (size_t p = 0; p < report.plugins.size(); ++p) chosen[p] = loadsFrom(report.plugins[p], check.pluginFile);
        LineTexts texts;
        for (const PluginLine& sent : report.pluginLines)
            if (chosen[static_cast<size_t>(sent.plugin)]) texts.add(report, sent);
        if (texts.empty()) continue;

        PluginLineFindings found;
        const PluginLineDemo demo{.music = !report.music.file.empty() || !report.loadingMusic.file.empty()};
        check.check(texts.lines(), demo, found);
        for (PluginLineFindings::Finding& f : found.problems) report.add(f.severity, f.line, std::move(f.message));
        report.checkedFiles.insert(report.checkedFiles.end(), found.files.begin(), found.files.end());
        report.notes.insert(report.notes.end(), found.notes.begin(), found.notes.end());
        for (const PluginLineFindings::FoundByCase& name : found.foundByCase)
            report.add(Problem::Severity::Warning, name.line, FoundByCaseMessage(name.written, name.found));
    }
}
