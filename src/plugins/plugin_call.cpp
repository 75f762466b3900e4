/*
 * Keeps the process's one record of the plug-in call in progress and puts it into words, for a
 * signal report or for a plug-in that asks for its script line. Callers store into the record
 * through pluginCallInProgress(); the other functions here only read it. A planned call wins over
 * the fields of any other call.
 */
#include "plugins/plugin_call.h"

#include <cstring>

#include "platform/signals/fatal_signal.h"
#include "plugins/plugin_exports.h"

namespace {
// Constant-initialised, so a signal handler finds it whenever it comes.
PluginCallState g_callInProgress;

constexpr size_t kTextShown = 200;  // bytes of the text the report shows
}  // namespace

PluginCallState& pluginCallInProgress() { return g_callInProgress; }

namespace {
bool describe(SignalText& out, const char* what) {
    const PluginCallState& now = pluginCallInProgress();
    const char* plugin = PluginOfCallInProgress();
    const char* entry = now.entry;
    const char* text = now.text;
    size_t textSize = now.textSize;
    int32_t line = 0;
    if (const PlannedPluginCall* call = now.planned) {
        // The call's distance from plannedCalls is its index in plannedSources, so both must
        // belong to the plan `planned` points into: the third call gives 2 and reads
        // plannedSources[2].
        const PlannedCallSource& source = now.plannedSources[call - now.plannedCalls];
        entry = PluginExportName(PluginExport::Execute);
        text = now.plannedTexts + call->offset;
        // The size counts the closing NUL: 6 shows 5 bytes, and 0 stays 0 instead of wrapping
        // round.
        textSize = call->size > 0 ? call->size - 1 : 0;
        line = source.line;
    }
    // Leaves before anything is written, even when a scene or layer is set.
    if (!plugin) return false;

    out.line().add("plug-in ").quoted(plugin, std::strlen(plugin), kTextShown).add(what).add(entry);
    out.line().add(" ");
    if (now.scene >= 0) out.add(" scene ").number(now.scene).add(",");
    if (now.layer >= 0) out.add(" layer ").number(now.layer).add(",");
    out.add(" demo time ").number(now.time ? *now.time : 0).add(" ms");
    if (line > 0 && now.writePlace) {
        out.add(", script line at ");
        now.writePlace(out, line, now.placeData);
    } else if (line > 0 && now.demoFile) {
        out.add(", script line at ").add(now.demoFile).add(":").number(line);
    }
    out.line().add("  text ").quoted(text, text ? textSize : 0, kTextShown);
    return true;
}
}  // namespace

bool DescribePluginCall(SignalText& out) { return describe(out, " crashed in "); }
bool DescribeHungPluginCall(SignalText& out) { return describe(out, " did not return from "); }

const char* PluginOfCallInProgress() {
    const PluginCallState& now = pluginCallInProgress();
    if (const PlannedPluginCall* call = now.planned) return now.plannedSources[call - now.plannedCalls].plugin;
    return now.plugin;
}

// The place of the script line being run, for the plug-in's own messages (vantor2_plugin.h):
// the programs that run plug-ins export it, so a plug-in finds it in the program by name.
VANTOR2_EXPORT int vantor2_line_place(char* out, size_t size) {
    const PluginCallState& now = pluginCallInProgress();
    const PlannedPluginCall* call = now.planned;
    if (!call || !out || size == 0) return 0;
    const int32_t line = now.plannedSources[call - now.plannedCalls].line;
    // Nothing is written to `out` on a 0 return, not even a NUL.
    if (line <= 0 || (!now.writePlace && !now.demoFile)) return 0;
    SignalText place("");
    if (now.writePlace) now.writePlace(place, line, now.placeData);
    else place.add(now.demoFile).add(":").number(line);
    // Cuts a long place to leave room for the NUL: size 8 keeps at most 7 bytes.
    const size_t kept = place.size() < size - 1 ? place.size() : size - 1;
    std::memcpy(out, place.data(), kept);
    out[kept] = '\0';
    return 1;
}
