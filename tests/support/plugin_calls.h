// plugin_calls.h: reads back what the recording test plug-ins received.
#pragma once

#include <ostream>
#include <string>
#include <vector>

struct PluginCall {
    std::string module;  // the plug-in's file name
    std::string entry;   // the export that was called
    std::string text;    // the text it received
    bool operator==(const PluginCall&) const = default;
};
std::ostream& operator<<(std::ostream& out, const PluginCall& call);

// Every call recorded so far, in order (from "plugin_calls.txt" in the working directory).
std::vector<PluginCall> readPluginCalls();
// Forgets the calls recorded so far.
void clearPluginCalls();
