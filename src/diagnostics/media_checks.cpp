// The demo's music files and plug-in modules: what each is, and what keeps it from working.
#include <cstdio>
#include <filesystem>

#include "common/closest_name.h"
#include "diagnostics/checks.h"
#include "platform/modules/module_loader.h"
#include "sound/sound.h"

namespace {
const char* kindName(TSound::Kind kind) { return kind == TSound::kStream ? "a stream" : kind == TSound::kModule ? "a module" : "nothing"; }

// The text is cut to fit the 32-byte buffer, however large the number; 93.5 gives "93.5 s".
std::string secondsText(double s) {
    char text[32];
    std::snprintf(text, sizeof text, "%.1f s", s);
    return text;
}

void checkOne(DemoReport& report, MusicReport& music, int32_t line, const char* role, const InspectOptions& options) {
    if (music.file.empty()) return;  // no music of this kind
    music.kindByName = TSound::kindOf(music.file);
    music.probe = options.probeMusic(music.file);
    const MusicFileProbe& probe = music.probe;
    auto warn = [&](std::string message) {
        report.add(Problem::Severity::Warning, line, role + std::string(" '") + music.file + "' " + message);
    };
    if (!probe.found) {
        warn("is not found");
        return;
    }
    if (probe.caseDiffers) report.add(Problem::Severity::Warning, line, FoundByCaseMessage(music.file, probe.path));
    const TSound::Kind byContent = probe.kind == MusicFileProbe::Kind::Stream   ? TSound::kStream
                                   : probe.kind == MusicFileProbe::Kind::Module ? TSound::kModule
                                                                                : TSound::kNone;
    if (byContent == TSound::kNone) {
        warn("does not play: " + probe.error);
        return;
    }
    if (music.kindByName != byContent) {
        if (music.kindByName == TSound::kNone)
            warn("is not opened: the music player goes by the extension, everything after the first period of the "
                 "name, and opens only .ogg and .mp3 as streams and .it, .xmz, .mod, .xm and .s3m as modules (it holds " +
                 probe.format + ")");
        else
            warn("is opened as " + std::string(kindName(music.kindByName)) + " by its name, but holds " + probe.format +
                 ", " + kindName(byContent) + ": it does not play");
        return;
    }
    if (!probe.decodes) warn("does not decode whole: " + probe.error);
}
}  // namespace

namespace {
// Every name, once, in the order the player's registry is offered them.
void findPluginNames(DemoReport& report) {
    report.plugins.clear();
    TStringCollection seen;  // scans a few names, hashes many
    seen.checkIfExsists = true;
    const DemoModel& model = report.model;
    for (size_t i = 0; i < model.Scenes.size(); ++i)
        for (size_t k = 0; k < model.Scenes[i]->Layers.size(); ++k) {
            const TStringCollection& names = model.Scenes[i]->Layers[k]->Effect.Plugins;
            for (int32_t n = 0; n < names.Count(); ++n) {
                const std::string_view name = names.Items()[static_cast<size_t>(n)];
                if (!seen.Add(name)) continue;
                const std::span<const int32_t> written =
                    report.lines.plugins(static_cast<int32_t>(i), static_cast<int32_t>(k));
                const int32_t line = static_cast<size_t>(n) < written.size() ? written[static_cast<size_t>(n)] : 0;
                report.plugins.push_back({std::string(name), line, {}, {}});
            }
        }
}
}  // namespace

namespace {
// "; did you mean plugins/tunnel.so?" for a plug-in not found: the closest file name in the folder
// the name points into, written with the author's folder.
std::string pluginSuggestion(std::string_view written) {
    namespace fs = std::filesystem;
    const size_t slash = written.find_last_of("/\\");
    const std::string_view folder = slash == std::string_view::npos ? std::string_view{} : written.substr(0, slash + 1);
    const fs::path looked = fs::path(ModuleLoadPath(written)).parent_path();
    std::error_code error;
    std::vector<std::string> files;
    for (fs::directory_iterator it(looked.empty() ? fs::path(".") : looked, error), end; !error && it != end; it.increment(error))
        if (it->is_regular_file(error)) files.push_back(it->path().filename().string());
    // The retried name too: "tunel.dll" is looked for as "tunel.so" on Linux.
    std::string closest = ClosestName(written.substr(folder.size()), files);
    if (const std::string retry = ModuleRetryPath(written); closest.empty() && !retry.empty())
        closest = ClosestName(fs::path(retry).filename().string(), files);
    return closest.empty() ? "" : "; did you mean " + std::string(folder) + closest + "?";
}

// An export spelt nearly as one the player calls (in another case, or a letter or two apart) is a
// slip the player cannot see: it never calls it, and the plug-in misses what it would be sent.
void checkExportSpelling(DemoReport& report, const PluginReport& plugin) {
    std::vector<std::string> meant;
    for (PluginExport e : kPluginExports)
        if (!plugin.hasExport(PluginExportName(e))) meant.emplace_back(PluginExportName(e));
    if (!plugin.probe.described) meant.emplace_back(kDescribeExportName);
    for (const std::string& other : plugin.probe.otherExports) {
        const std::string closest = ClosestName(other, meant);
        if (closest.empty()) continue;
        report.add(Problem::Severity::Warning, plugin.line,
                   "the plug-in '" + plugin.name + "' exports " + other + ", which " +
                       (closest == kDescribeExportName ? "the tools never ask for: they ask for " : "the player never calls: it calls ") +
                       closest);
    }
}

// The description a plug-in gives of its lines, read; a text that does not read is warned about
// and left out, so that its lines are checked as those of a plug-in without one.
void readDescription(DemoReport& report, PluginReport& plugin) {
    if (!plugin.probe.described) return;
    PluginDescription description;
    std::string why;
    if (ParsePluginDescription(plugin.probe.description, description, &why)) plugin.description = std::move(description);
    else
        report.add(Problem::Severity::Warning, plugin.line,
                   "the plug-in '" + plugin.name + "' describes its lines in a text that does not read (" + why +
                       "): its lines are not checked against it");
}
}  // namespace

std::string FoundByCaseMessage(std::string_view written, std::string_view found) {
    // The loader's "./" before a name without a folder is not the author's.
    if (written.find_first_of("/\\") == std::string_view::npos && found.substr(0, 2) == "./") found.remove_prefix(2);
    return std::string(written) + ": found as " + std::string(found) + "; works only where names ignore case";
}

void CheckMusic(DemoReport& report, const InspectOptions& options) {
    report.music.file = report.model.MusicFile;
    report.loadingMusic.file = report.model.LoadingMusicFile;
    checkOne(report, report.music, 2, "the demo music", options);
    checkOne(report, report.loadingMusic, 3, "the loading music", options);

    // A stream plays once; a module repeats, so only a stream can run out.
    const MusicReport& music = report.music;
    const bool streamPlays = music.kindByName == TSound::kStream && music.probe.kind == MusicFileProbe::Kind::Stream;
    if (report.compiled)
        report.length = DemoLength(report.model, report.endMs, [&](const std::string&) {
            return streamPlays ? MusicLength{MusicLength::Kind::Stream, music.probe.seconds} : MusicLength{};
        });
    if (report.endMs && streamPlays && music.probe.seconds > 0) {
        const double silentMs = *report.endMs - music.probe.seconds * 1000.0;
        if (silentMs > kSilentEndWarningMs)
            report.add(Problem::Severity::Warning, 2,
                       "the demo runs " + secondsText(silentMs / 1000.0) + " past the end of its music '" + music.file +
                           "' (" + secondsText(music.probe.seconds) + "; the demo ends at " +
                           secondsText(*report.endMs / 1000.0) + ")");
    }
}

void CheckPlugins(DemoReport& report, const InspectOptions& options) {
    // A complete reading has listed the names already. Past an input error the player walks
    // every effect read, the one cut short included, and so does this.
    if (!report.read) findPluginNames(report);
    for (PluginReport& plugin : report.plugins) {
        plugin.probe = options.probeModule(plugin.name);
        if (plugin.probe.found && plugin.probe.caseDiffers)
            report.add(Problem::Severity::Warning, plugin.line, FoundByCaseMessage(plugin.name, plugin.probe.path));
        if (plugin.loads()) {
            checkExportSpelling(report, plugin);
            readDescription(report, plugin);
            continue;
        }
        const std::string retry = ModuleRetryPath(plugin.name);
        const std::string message = !plugin.probe.found
                                        ? "is not found (looked for " + ModuleLoadPath(plugin.name) +
                                              (retry.empty() ? "" : " and " + retry) + ")" + pluginSuggestion(plugin.name)
                                        : "does not load: " + plugin.probe.error;
        report.add(Problem::Severity::Warning, plugin.line, "the plug-in '" + plugin.name + "' " + message);
    }
}
