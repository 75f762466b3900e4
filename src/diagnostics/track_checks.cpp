// The controller tracks: what they hold, the lines of their file that do not read, and the
// names the demo's lines give that do not match.
#include <algorithm>
#include <fstream>
#include <iterator>
#include <set>
#include <sstream>

#include "common/closest_name.h"
#include "diagnostics/checks.h"
#include "vantor2_controllers.h"

// A file that cannot be opened comes back with exists false and its name set, so that warnings can
// still name it; an empty file comes back with exists true and no text.
ControllerText ReadControllerText(const std::string& path) {
    ControllerText controllers;
    controllers.name = path;
    // Binary, so that the text holds the file's bytes with no line ends translated.
    std::ifstream file(path, std::ios::binary);
    if (!file) return controllers;
    controllers.text.assign(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
    controllers.exists = true;
    return controllers;
}

namespace {
// Plain ASCII ranges, so the answer does not change with the locale and a negative char is simply
// refused.
bool isNameChar(char c) {
    return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '_' || c == '.' || c == '-';
}

// Passed through the library's void pointer to collect(). It owns neither object, so both must
// live as long as the reading does.
struct Collected {
    DemoReport* report;
    const ControllerText* controllers;
};

// Each line of the file that does not read, as the library reports it ("PATH:LINE: expected ...").
void collect(void* user, int line, const char* message) {
    auto* c = static_cast<Collected*>(user);
    std::string text = message;
    std::string where = c->controllers->name;
    // The library puts the place in front of its message. It is cut off here because the problem
    // carries the place in a field of its own; a message without that prefix is kept whole.
    const std::string prefix = where + (line > 0 ? ":" + std::to_string(line) : "") + ": ";
    if (text.rfind(prefix, 0) == 0) text = text.substr(prefix.size());
    if (line > 0) where += ":" + std::to_string(line);
    // Added straight to the problems, since the place is in the controller file and not on a line
    // of the demo.
    c->report->problems.push_back({Problem::Severity::Warning, where, text + ": the line is left out", 0});
}
}  // namespace

// Appends to mentions and keeps repeats. The line "x.so 1,@glow,@cam.x" adds "glow" and "cam.x".
void FindTrackMentions(std::string_view line, int32_t fileLine, std::vector<TrackMention>& mentions) {
    for (size_t at = line.find('@'); at != std::string_view::npos; at = line.find('@', at + 1)) {
        // An @ inside a word, as in "a@b", names no track; it must open the line or follow a
        // blank, a comma or a tab.
        if (at > 0 && line[at - 1] != ' ' && line[at - 1] != ',' && line[at - 1] != '\t') continue;
        size_t end = at + 1;
        while (end < line.size() && isNameChar(line[end])) ++end;
        // A lone @ with no name character after it is passed over.
        if (end == at + 1) continue;
        mentions.push_back({std::string(line.substr(at + 1, end - at - 1)), fileLine});
    }
}

void CheckTracks(DemoReport& report, const ControllerText& controllers, const std::vector<TrackMention>& named) {
    // Owned here until the destroy below; what the report needs is copied out before that.
    vantor2_controllers* set = vantor2_controllers_create();
    Collected collected{&report, &controllers};
    // Set before the text is read, since the lines that do not read are reported during the
    // reading.
    vantor2_controllers_set_report(set, collect, &collected);
    if (controllers.exists)
        vantor2_controllers_read_text(set, controllers.text.data(), controllers.text.size(), controllers.name.c_str());
    vantor2_controllers_set_report(set, [](void*, int, const char*) {}, nullptr);  // lookups below say nothing

    std::set<std::string> names;
    // Without a file nothing was read, so there are no tracks to list.
    for (int t = 0; t < vantor2_controllers_count(set); ++t) {
        TrackReport track;
        track.name = vantor2_controllers_name(set, t);
        // trackPlaces is matched by index, so it must follow the order of the tracks in the text.
        track.where = static_cast<size_t>(t) < controllers.trackPlaces.size()
                          ? controllers.trackPlaces[static_cast<size_t>(t)]
                          : controllers.name + ":" + std::to_string(vantor2_controllers_line(set, t));
        track.keys = vantor2_controllers_key_count(set, t);
        track.firstMs = vantor2_controllers_key(set, t, 0).time_ms;
        track.lastMs = vantor2_controllers_key(set, t, track.keys - 1).time_ms;
        track.low = track.high = vantor2_controllers_key(set, t, 0).value;
        // The first and last key give the times, but the values can go up and down, so every key
        // is looked at: 0.5, 2, -1 gives low -1 and high 2.
        for (int k = 1; k < track.keys; ++k) {
            const double v = vantor2_controllers_key(set, t, k).value;
            track.low = std::min(track.low, v);
            track.high = std::max(track.high, v);
        }
        // The name is taken before the track is moved into the report.
        names.insert(track.name);
        report.tracks.push_back(std::move(track));
    }
    vantor2_controllers_destroy(set);

    std::set<std::string> used;
    std::vector<std::string> known(names.begin(), names.end());
    for (const TrackMention& n : named) {
        // used also holds the missing names already met, so a track missing from ten lines gives
        // one warning, at the first of them.
        if (!names.count(n.track) && !used.count(n.track)) {
            const std::string closest = ClosestName(n.track, known);
            report.add(Problem::Severity::Warning, n.line,
                       "the line names the track '" + n.track + "', which " + controllers.name +
                           (controllers.exists ? " lacks" : " would hold but does not exist") + ": it reads as 0" +
                           (closest.empty() ? "" : "; did you mean '" + closest + "'?"));
        }
        used.insert(n.track);
    }
    // A track that a loaded plug-in says it reads by name is used whether or not a line names it.
    auto declared = [&](const std::string& track) {
        // A plug-in that does not load, or gives no description, cannot vouch for a track.
        for (const PluginReport& plugin : report.plugins)
            if (plugin.loads() && plugin.description && ReadsTrack(*plugin.description, track)) return true;
        return false;
    };
    // A demo whose lines name no track may have plug-ins that read them by name, unsaid.
    bool undeclared = false;
    for (const PluginReport& plugin : report.plugins) undeclared = undeclared || (plugin.loads() && !plugin.description);
    // One loaded plug-in without a description is enough to stay silent here, but only while no
    // line names a track; otherwise each unused track is reported.
    if (named.empty() && undeclared) return;
    for (const TrackReport& track : report.tracks)
        if (!used.count(track.name) && !declared(track.name))
            report.problems.push_back({Problem::Severity::Warning, track.where,
                                       "the track '" + track.name + "' is named by no line of the demo (as @" +
                                           track.name + ")",
                                       0});
}
