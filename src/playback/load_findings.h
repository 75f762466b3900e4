// load_findings.h (private to playback): what TDemo tells its author through its LoadReport, and
// the demo file's lines the findings and the scheduler's crash reports name.
//
//     LoadFindings findings(model, registry, sound, fileName);  // reads them, never changes them
//     findings.setReport(report);
//     findings.music("music.ogg", 2, "music");  // after the music player was asked to open it
//     findings.beginMissedWords();  // ... the layers are planned, each calling missedWord ...
//     findings.endMissedWords();    // says each word once
//
// Nothing is noted or said while the report's `say` is empty. Findings are said while loading and
// preparing, never in a frame.
#pragma once

#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "model/demo_model.h"
#include "model/demo_reader.h"
#include "playback/load_report.h"
#include "plugins/description/plugin_description.h"
#include "plugins/plugins.h"
#include "sound/sound.h"

// The file lines of a layer's compiled lines, as far as they are known already (the file is not
// read for them): what a plan keeps for a crash report.
struct LineFinder {
    std::span<const int32_t> script;  // the file line of each authored line
    std::vector<int32_t> sources;     // the authored line of each compiled one
    int32_t operator()(int32_t compiledLine) const;  // 0 when unknown
};

class LoadFindings {
public:
    // All four belong to the demo and outlive this; `fileName` is the demo file as it was opened.
    LoadFindings(const DemoModel& model, const TPlugins& registry, const TSound& sound, const std::string& fileName);

    void setReport(LoadReport report) { report_ = std::move(report); }
    const LoadReport& report() const { return report_; }

    // "data/demo.file:27", or the file alone for line 0, as the report's `place` names it.
    std::string place(int32_t line) const;

    // Says that the music `file` of the header's `line` did not open, unless the music player has it.
    void music(const std::string& file, int32_t line, const char* which);
    // Says which registry modules from `firstModule` on did not load, each at its name's line.
    void plugins(int32_t firstModule);

    // Where the reading of a demo file of `fileName` notes its lines, or null when they are not
    // noted while reading (nothing to say, known already, or a file too large for it to pay).
    DemoSourceLines* linesToNote(const std::string& fileName);
    // The lines known belong to a model that has been replaced.
    void forgetLines();

    // Command words that reach no plug-in, between the two calls: each said once, with its first line.
    void beginMissedWords() { noteMissedWords_ = static_cast<bool>(report_.say); }
    void missedWord(std::string_view word, int32_t scene, int32_t layer, int32_t compiledLine) {
        if (noteMissedWords_) noteMissedWord(word, scene, layer, compiledLine);
    }
    // A line planned for `target`, between the same two calls: held against what the plug-in
    // says its lines take (its DescribeDLL, asked once a module), and the first line of each
    // plug-in that does not fit is said at endMissedWords. `arguments` is what follows the
    // command word, without ",scene,layer".
    void plannedLine(const TPlugin& target, std::string_view arguments, int32_t scene, int32_t layer, int32_t compiledLine) {
        if (noteMissedWords_) notePlannedLine(target, arguments, scene, layer, compiledLine);
    }
    void endMissedWords();

    LineFinder scriptLines(int32_t scene, int32_t layer, const TFX& effect) const;

private:
    // Noted while reading, or read again now; never read a second time. Null when unknown.
    const DemoSourceLines* sourceLines();
    int32_t scriptLine(int32_t scene, int32_t layer, int32_t compiledLine);  // 0 when unknown
    int32_t pluginLine(std::string_view name);  // where the name first stands, or 0
    void noteMissedWord(std::string_view word, int32_t scene, int32_t layer, int32_t compiledLine);
    void notePlannedLine(const TPlugin& target, std::string_view arguments, int32_t scene, int32_t layer, int32_t compiledLine);

    const DemoModel& model_;
    const TPlugins& registry_;
    const TSound& sound_;
    const std::string& fileName_;
    LoadReport report_;

    std::unique_ptr<DemoSourceLines> sourceLines_;
    bool sourceLinesRead_ = false;
    std::unordered_set<std::string> musicReported_;  // "line:file", so a header read twice says it once

    struct MissedWord {
        std::string word;
        int32_t scene, layer, compiledLine;
    };
    bool noteMissedWords_ = false;
    std::vector<MissedWord> missedWords_;
    std::unordered_set<std::string> wordsMissed_;

    // What each loaded module (by its handle) says of its lines: none, a description, or a
    // description one of its lines has been found not to fit already.
    struct Described {
        bool has = false, said = false;
        PluginDescription description;
    };
    std::unordered_map<const void*, Described> described_;
    struct Misfit {
        std::string message;
        int32_t scene, layer, compiledLine;
    };
    std::vector<Misfit> misfits_;
};
