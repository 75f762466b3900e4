// checks.h: the checks behind InspectDemo, each adding its findings to the report. Internal to
// diagnostics/.
#pragma once

#include "diagnostics/demo_report.h"

// The warning about a name found only by ignoring case, which plays only where names ignore it:
// "plugins\UP.DLL: found as plugins/up.so; works only where names ignore case".
std::string FoundByCaseMessage(std::string_view written, std::string_view found);
// The plug-ins the demo names, probed, with their problems.
void CheckPlugins(DemoReport& report, const InspectOptions& options);
// The header's two music files, probed, with their problems (the end time, when known, too);
// the demo's length from the end CheckEnd found.
void CheckMusic(DemoReport& report, const InspectOptions& options);
// A controller track an authored line names: "@glow" standing as a word of its own (first, or
// after a blank, a tab or a comma), with the file's line it is on.
struct TrackMention {
    std::string track;
    int32_t line = 0;
};
// The tracks one authored line names, appended in the order they stand.
void FindTrackMentions(std::string_view line, int32_t fileLine, std::vector<TrackMention>& mentions);

// Every compiled line's target, unknown command words, an "exit" that ends nothing, and
// variable references that match no variable; every authored line is handed to
// FindTrackMentions on the way, and, once describedBy() has been told the plug-ins' descriptions,
// each line of a plug-in that describes itself is held against its description (except those of
// plug-ins that a check of InspectOptions::lineChecks reads as they do, which says more). Call
// through() as each layer compiles, in demo order, and finish() after CheckPlugins: what the
// plug-ins' probes say, and the problems, come there.
class LineCheck {
public:
    LineCheck(DemoReport& report, std::vector<TrackMention>& trackMentions);
    // Every layer not walked yet, up to and including this one.
    void through(int32_t scene, int32_t layer);
    // The layers left, then the targets and, for a demo that compiled, the problems.
    void finish();
    // The plug-ins have been probed (report.plugins): lines walked from now on are held against
    // their descriptions.
    void describedBy(const InspectOptions& options);

private:
    void walk(int32_t scene, int32_t layer);
    int32_t pluginIndex(std::string_view word);  // in pluginNames_, or -1

    DemoReport& report_;
    std::vector<TrackMention>& trackMentions_;
    bool started_ = false;
    TStringCollection pluginNames_;  // in the order of report.plugins, each once
    int32_t lastPlugin_ = -1;        // the one found last
    int32_t nextScene_ = 0, nextLayer_ = 0;
    std::vector<Problem> pending_;   // the lines' problems, in the order found
    std::string joined_;
    std::vector<const PluginDescription*> described_;  // by plug-in; null: its lines are not checked here
    // Lines found not to fit, by plug-in: the first kMisfitsListed are problems of their own, the
    // rest one problem that counts them (a generated or pasted demo repeats one slip thousands of
    // times, which would bury everything else).
    std::vector<int64_t> misfits_;
    static constexpr int64_t kMisfitsListed = 20;
};
// Scenes without blocks, bounds that saturate, blocks never active (reversed, or inside earlier
// blocks of their scene), padding at the file's end; for a demo read to its end. Call through()
// as compiling reaches each scene; finish() checks the rest and adds the problems (after
// CheckPluginLines').
class SceneCheck {
public:
    explicit SceneCheck(DemoReport& report) : report_(report) {}
    // Every scene not checked yet, up to and including this one.
    void through(int32_t scene);
    void finish();

private:
    void check(size_t scene);

    DemoReport& report_;
    int32_t next_ = 0;
    std::vector<Problem> pending_;  // in the order found
};
// When the demo ends, and a demo that never does, from SceneEndsDemo (model/demo_end.h) of
// every scene, asked while compiling. Before CheckMusic, which reads the end.
void CheckEnd(DemoReport& report, const std::vector<bool>& sceneEnds);
// The controller tracks in report.tracks, and their problems: lines of their text that do not
// read, tracks the demo's lines name (trackMentions, in demo order) that it lacks, and tracks
// no line names.
void CheckTracks(DemoReport& report, const ControllerText& controllers, const std::vector<TrackMention>& trackMentions);
// The lines of each plug-in that a check of InspectOptions::lineChecks reads, handed to it, and
// what it found. After LineCheck::finish, which finds the lines.
void CheckPluginLines(DemoReport& report, const InspectOptions& options);
// Whether the lines of this plug-in are the ones a check of `check` reads: its module is a file of
// that name as written, retried, or as found.
bool PluginLoadsFrom(const PluginReport& plugin, const std::string& file);
