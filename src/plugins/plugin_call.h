// plugin_call.h: which plug-in call is in progress, so that the report written when a plug-in
// crashes (platform/signals/fatal_signal.h) can say which plug-in, export, scene, layer, text and line.
//
//     InstallFatalSignalReport("vantor2-player", DescribePluginCall);
//
// Whoever calls a plug-in stores into pluginCallInProgress() first, and clears what it stored
// after: plain values and pointers, which a signal handler may read, and a store or two per call
// on the paths that run in every frame.
//   - A planned call of the scheduler (ExecuteDLL): `planned` points at it, and `plannedCalls`,
//     `plannedSources` and `plannedTexts` at the plan of its layer, set once per layer.
//   - Any other call: `plugin`, `entry` and the text as built.
//   - `scene` and `layer` say where the scheduler stands (-1: nowhere); `time` and `demoFile`
//     belong to the demo that plays.
#pragma once

#include <cstddef>
#include <cstdint>

#include "vantor2_plugin.h"

class SignalText;

// One call of a layer's plan: the ExecuteDLL entry and where its argument text stands.
struct PlannedPluginCall {
    Vantor2Entry entry;
    uint32_t offset;  // of the argument text in the plan's texts
    uint32_t size;    // with its closing NUL
};

// Beside each planned call: the plug-in it goes to and the demo file's line of its script line.
struct PlannedCallSource {
    const char* plugin;  // the module's name, as the demo writes it
    int32_t line;        // 0 when unknown
};

struct PluginCallState {
    const PlannedPluginCall* planned = nullptr;  // null: no planned call in progress
    const PlannedPluginCall* plannedCalls = nullptr;
    const PlannedCallSource* plannedSources = nullptr;
    const char* plannedTexts = nullptr;

    const char* plugin = nullptr;  // null: no other call in progress
    const char* entry = nullptr;   // the export's name
    const char* text = nullptr;    // the text as built (a plug-in may write into its own copy)
    size_t textSize = 0;

    int32_t scene = -1;
    int32_t layer = -1;
    const int32_t* time = nullptr;  // the demo's clock, in milliseconds
    const char* demoFile = nullptr;
    // How the report names a script line, when the demo file was built from a source: writes the
    // author's place of the built file's `line` (only what is safe in a signal handler). Null:
    // "<demoFile>:<line>".
    void (*writePlace)(SignalText& out, int32_t line, const void* data) = nullptr;
    const void* placeData = nullptr;
};

// The one record of the call in progress, which the crash report reads: the process has one,
// private to plugin_call.cpp, and every store into it goes through here.
PluginCallState& pluginCallInProgress();

// Writes the lines that say which plug-in call is in progress; false when none is. Only does
// what is safe in a signal handler.
bool DescribePluginCall(SignalText& text);
// The same for a call that has not returned for too long: "plug-in 'x' did not return from ExecuteDLL".
bool DescribeHungPluginCall(SignalText& text);
// The name, as the demo writes it, of the plug-in whose call is in progress, or null; as safe.
const char* PluginOfCallInProgress();
