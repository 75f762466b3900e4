// What the demo tells its author through Report: plug-ins that do not load, command words that
// reach no plug-in, music that does not open; each with the demo file's line where there is one.
#include <stdexcept>

#include "common/demo_file_error.h"
#include "common/text_split.h"
#include "playback/demo.h"

namespace {
// A name or word as a message shows it: quoted, at most `limit` bytes, bytes outside printable
// ASCII as \xNN, so that the message stays one readable line.
std::string quoted(std::string_view text, size_t limit = 120) {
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
           (ext == "." ? "the name has no extension" : "its extension is " + quoted(ext) + " (all after the first period)") +
           "; the music player plays .ogg and .mp3 as streams and .it, .xm, .xmz, .mod and .s3m as modules";
}
}  // namespace

std::string TDemo::place(int32_t line) const {
    return DemoFilePlace(Report.place, fileName_, line);
}

void TDemo::reportMusic(const std::string& file, int32_t line, const char* which) {
    if (!Report.say || !musicReported_.insert(std::to_string(line) + ":" + file).second) return;
    std::string why;
    switch (TSound::KindOf(file)) {
    case TSound::kNone:
        why = unknownFormat(file);
        break;
    case TSound::kStream:
        if (Sound.StreamHandle() != 0) return;
        break;
    case TSound::kModule:
        if (Sound.SongHandle() != 0) return;
        break;
    }
    if (why.empty() && Report.whyMusicDidNotOpen) why = Report.whyMusicDidNotOpen();
    if (why.empty()) why = "the sound library opened nothing";
    Report.say(place(line) + ": the " + which + " " + quoted(file) + " does not open: " + why);
}

void TDemo::reportPlugins(int32_t firstModule) {
    if (!Report.say) return;
    const auto& modules = PluginRegistry.Modules();
    for (int32_t i = firstModule; i < PluginRegistry.ModuleCount(); ++i) {
        if (modules[i]->isloaded()) continue;
        // A module that did not load keeps no name; the registry's names stand beside its modules.
        const std::string_view name = PluginRegistry.Names.Items()[i];
        Report.say(place(pluginLine(name)) + ": plug-in " + quoted(name) + " does not load: " + modules[i]->LoadError());
    }
}

void TDemo::noteMissedWord(std::string_view word, int32_t scene, int32_t layer, int32_t compiledLine) {
    if (wordsMissed_.count(std::string(word))) return;
    wordsMissed_.emplace(word);
    missedWords_.push_back({std::string(word), scene, layer, compiledLine});
}

void TDemo::reportMissedWords() {
    for (const MissedWord& missed : missedWords_)
        Report.say(place(scriptLine(missed.scene, missed.layer, missed.compiledLine)) + ": " + quoted(missed.word) +
                   " names no loaded plug-in; lines that begin with it are passed over");
    missedWords_.clear();
}

const DemoSourceLines* TDemo::sourceLines() {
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

int32_t TDemo::scriptLine(int32_t scene, int32_t layer, int32_t compiledLine) {
    if (scene < 0 || scene >= SceneCount() || layer < 0 || layer >= Model.Scenes[scene]->LayerCount()) return 0;
    sourceLines();  // read now when not noted
    return scriptLines(scene, layer, Model.Scenes[scene]->Layers[layer]->Effect)(compiledLine);
}

TDemo::LineFinder TDemo::scriptLines(int32_t scene, int32_t layer, const TFX& effect) const {
    LineFinder finder;
    const DemoSourceLines* lines = sourceLines_.get();
    if (!lines || !lines->layer(scene, layer)) return finder;
    try {
        finder.sources = effect.CompiledSources();
    } catch (const std::length_error&) {
        return finder;
    }
    finder.script = lines->script(scene, layer);
    return finder;
}

int32_t TDemo::LineFinder::operator()(int32_t compiledLine) const {
    if (compiledLine < 0 || static_cast<size_t>(compiledLine) >= sources.size()) return 0;
    const auto authored = static_cast<size_t>(sources[compiledLine]);
    return authored < script.size() ? script[authored] : 0;
}

int32_t TDemo::pluginLine(std::string_view name) {
    const DemoSourceLines* lines = sourceLines();
    if (!lines) return 0;
    for (int32_t s = 0; static_cast<size_t>(s) < lines->scenes.size() && s < SceneCount(); ++s) {
        const auto& layers = Model.Scenes[s]->Layers;
        for (int32_t k = 0; static_cast<uint32_t>(k) < lines->scenes[s].layers && static_cast<size_t>(k) < layers.size(); ++k) {
            const TStringCollection& names = layers[k]->Effect.Plugins;
            const std::span<const int32_t> at = lines->plugins(s, k);
            for (int32_t i = 0; i < names.Count() && static_cast<size_t>(i) < at.size(); ++i)
                if (names.Items()[i] == name) return at[i];
        }
    }
    return 0;
}
