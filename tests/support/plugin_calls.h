// plugin_calls.h: reads back what the recording test plug-ins received.
#pragma once

#include <optional>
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
// How many recorded calls `module` received at `entry`; with `text`, only those with exactly it.
int callsOf(const std::string& module, const std::string& entry, const std::optional<std::string>& text = {});
// The texts `module` received at `entry`, in order.
std::vector<std::string> textsOf(const std::string& module, const std::string& entry);
// Forgets the calls recorded so far.
void clearPluginCalls();
