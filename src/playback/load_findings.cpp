// What the demo tells its author through its load report: plug-ins that do not load, command words that
// reach no plug-in, music that does not open; each with the demo file's line where there is one.
#include "playback/load_findings.h"

#include <filesystem>
#include <stdexcept>
#include <system_error>

#include "common/demo_file_error.h"
#include "common/text_split.h"

namespace {
// A name or word as a message shows it: quoted, at most `limit` bytes, bytes outside printable
// ASCII as \xNN, so that the message stays one readable line.
std::string quotedText(std::string_view text, size_t limit = 120) {
    static const char kHex[] = "0123456789ABCDEF";
    std::string out = "'";
    for (size_t i = 0; i < text.size() && i < limit; ++i) {
        const auto byte = static_cast<unsigned char>(text[i]);
        if (byte >= 0x20 && byte < 0x7F) {
            out += static_cast<char>(byte);
        } else {
            out += "\\x";
            out += kHex[byte >> 4];
            out += kHex[byte & 15];
        }
    }
    if (text.size() > limit) out += "...";
    return out + "'";
}

// Why the music player opens nothing for a name, when the name alone says it.
std::string unknownFormat(const std::string& file) {
    const std::string ext = ExtractExt(file);
    return std::string("not a known format: ") +
           (ext == "." ? "the name has no extension" : "its extension is " + quotedText(ext) + " (all after the first period)") +
           "; the music player plays .ogg and .mp3 as streams and .it, .xm, .xmz, .mod and .s3m as modules";
}

// Up to this size a demo file has its lines noted while it is read, when there is a report to
// make: it costs a few percent of the reading, which only files of tens of megabytes would feel.
// A larger file is read again for its lines only when there is something to say.
constexpr uintmax_t kNoteLinesUpTo = uintmax_t{4} << 20;
}  // namespace

LoadFindings::LoadFindings(const DemoModel& model, const TPlugins& registry, const TSound& sound, const std::string& fileName)
    : model_(model), registry_(registry), sound_(sound), fileName_(fileName) {}

std::string LoadFindings::place(int32_t line) const {
    return DemoFilePlace(report_.place, fileName_, line);
}

void LoadFindings::music(const std::string& file, int32_t line, const char* which) {
    if (!report_.say || !musicReported_.insert(std::to_string(line) + ":" + file).second) return;
    std::string why;
    switch (TSound::kindOf(file)) {
    case TSound::kNone:
        why = unknownFormat(file);
        break;
    case TSound::kStream:
        if (sound_.StreamHandle() != 0) return;
        break;
    case TSound::kModule:
        if (sound_.SongHandle() != 0) return;
        break;
    }
    if (why.empty() && report_.whyMusicDidNotOpen) why = report_.whyMusicDidNotOpen();
    if (why.empty()) why = "the sound library opened nothing";
    report_.say(place(line) + ": the " + which + " " + quotedText(file) + " does not open: " + why);
}

void LoadFindings::plugins(int32_t firstModule) {
    if (!report_.say) return;
    const auto& modules = registry_.Modules();
    for (int32_t i = firstModule; i < registry_.ModuleCount(); ++i) {
        if (modules[i]->isloaded()) continue;
        // A module that did not load keeps no name; the registry's names stand beside its modules.
        const std::string_view name = registry_.Names.Items()[i];
        report_.say(place(pluginLine(name)) + ": plug-in " + quotedText(name) + " does not load: " + modules[i]->loadError());
    }
}

void LoadFindings::noteMissedWord(std::string_view word, int32_t scene, int32_t layer, int32_t compiledLine) {
    if (wordsMissed_.count(std::string(word))) return;
    wordsMissed_.emplace(word);
    missedWords_.push_back({std::string(word), scene, layer, compiledLine});
}

void LoadFindings::notePlannedLine(const TPlugin& target, std::string_view arguments, int32_t scene, int32_t layer,
                                   int32_t compiledLine) {
    auto [entry, first] = described_.try_emplace(target.Handle);
    Described& d = entry->second;
    if (first) {
        // The one call the player makes beyond the six, for this note alone; a text that does
        // not read is the tools' to report.
        const Vantor2Describe describe = target.describeEntry();
        const char* text = describe ? describe() : nullptr;
        d.has = text && ParsePluginDescription(text, d.description);
    }
    if (!d.has || d.said) return;
    std::string misfit = LineMisfit(d.description, target.Name(), arguments);
    if (misfit.empty()) return;
    d.said = true;
    misfits_.push_back({std::move(misfit), scene, layer, compiledLine});
}

void LoadFindings::endMissedWords() {
    noteMissedWords_ = false;
    for (const MissedWord& missed : missedWords_)
        report_.say(place(scriptLine(missed.scene, missed.layer, missed.compiledLine)) + ": " + quotedText(missed.word) +
                   " names no loaded plug-in; lines that begin with it are passed over");
    missedWords_.clear();
    for (const Misfit& m : misfits_)
        report_.say(place(scriptLine(m.scene, m.layer, m.compiledLine)) + ": " + m.message +
                    "; the line is sent as written (its plug-in's later lines are not checked)");
    misfits_.clear();
}

DemoSourceLines* LoadFindings::linesToNote(const std::string& fileName) {
    if (!report_.say || sourceLinesRead_) return nullptr;
    std::error_code error;
    if (std::filesystem::file_size(fileName, error) > kNoteLinesUpTo || error) return nullptr;
    sourceLines_ = std::make_unique<DemoSourceLines>();
    sourceLinesRead_ = true;
    return sourceLines_.get();
}

void LoadFindings::forgetLines() {
    sourceLines_.reset();
    sourceLinesRead_ = false;
}

const DemoSourceLines* LoadFindings::sourceLines() {
    if (!sourceLinesRead_) {
        sourceLinesRead_ = true;
        sourceLines_ = std::make_unique<DemoSourceLines>();
        DemoModel scratch;  // read as the player read it, without hooks and so without side effects
        try {
            ReadDemoAsPlayer(fileName_, scratch, {}, sourceLines_.get());
        } catch (const std::exception&) {
            // The lines read before the error stand; the player reports the error itself.
        }
    }
    return sourceLines_.get();
}

int32_t LoadFindings::scriptLine(int32_t scene, int32_t layer, int32_t compiledLine) {
    if (scene < 0 || scene >= model_.SceneCount() || layer < 0 || layer >= model_.Scenes[scene]->LayerCount()) return 0;
    sourceLines();  // read now when not noted
    return scriptLines(scene, layer, model_.Scenes[scene]->Layers[layer]->Effect)(compiledLine);
}

LineFinder LoadFindings::scriptLines(int32_t scene, int32_t layer, const TFX& effect) const {
    LineFinder finder;
    const DemoSourceLines* lines = sourceLines_.get();
    if (!lines || !lines->layer(scene, layer)) return finder;
    try {
        finder.sources = effect.compiledSources();
    } catch (const std::length_error&) {
        return finder;
    }
    finder.script = lines->script(scene, layer);
    return finder;
}

int32_t LineFinder::operator()(int32_t compiledLine) const {
    if (compiledLine < 0 || static_cast<size_t>(compiledLine) >= sources.size()) return 0;
    const auto authored = static_cast<size_t>(sources[compiledLine]);
    return authored < script.size() ? script[authored] : 0;
}

int32_t LoadFindings::pluginLine(std::string_view name) {
    const DemoSourceLines* lines = sourceLines();
    if (!lines) return 0;
    for (int32_t s = 0; static_cast<size_t>(s) < lines->scenes.size() && s < model_.SceneCount(); ++s) {
        const auto& layers = model_.Scenes[s]->Layers;
        for (int32_t k = 0; static_cast<uint32_t>(k) < lines->scenes[s].layers && static_cast<size_t>(k) < layers.size(); ++k) {
            const TStringCollection& names = layers[k]->Effect.Plugins;
            const std::span<const int32_t> at = lines->plugins(s, k);
            for (int32_t i = 0; i < names.Count() && static_cast<size_t>(i) < at.size(); ++i)
                if (names.Items()[i] == name) return at[i];
        }
    }
    return 0;
}
