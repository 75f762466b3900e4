/*
 * Parses the tab-separated call log that plug-ins append to in the working directory, and filters
 * it by module and entry. Nothing is cached: each query reads the file again, so it sees calls
 * recorded since the last one.
 */
#include "plugin_calls.h"

#include <cstdio>
#include <fstream>

std::ostream& operator<<(std::ostream& out, const PluginCall& call) {
    return out << call.module << ' ' << call.entry << " '" << call.text << "'";
}

std::vector<PluginCall> readPluginCalls() {
    std::vector<PluginCall> calls;
    // A missing file simply yields no lines, so the result is empty when nothing was recorded.
    std::ifstream in("plugin_calls.txt");
    std::string line;
    while (std::getline(in, line)) {
        const size_t a = line.find('\t');
        const size_t b = line.find('\t', a + 1);
        // Lines with fewer than two tabs are skipped.
        if (a == std::string::npos || b == std::string::npos) continue;
        // Only the first two tabs separate fields; later ones stay in the text.
        calls.push_back({line.substr(0, a), line.substr(a + 1, b - a - 1), line.substr(b + 1)});
    }
    return calls;
}

int callsOf(const std::string& module, const std::string& entry, const std::optional<std::string>& text) {
    int n = 0;
    for (const PluginCall& call : readPluginCalls())
        if (call.module == module && call.entry == entry && (!text || call.text == *text)) ++n;
    return n;
}

std::vector<std::string> textsOf(const std::string& module, const std::string& entry) {
    std::vector<std::string> texts;
    for (const PluginCall& call : readPluginCalls())
        if (call.module == module && call.entry == entry) texts.push_back(call.text);
    return texts;
}

void clearPluginCalls() { std::remove("plugin_calls.txt"); }
