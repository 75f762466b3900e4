#include "plugin_calls.h"

#include <cstdio>
#include <fstream>

std::ostream& operator<<(std::ostream& out, const PluginCall& call) {
    return out << call.module << ' ' << call.entry << " '" << call.text << "'";
}

std::vector<PluginCall> readPluginCalls() {
    std::vector<PluginCall> calls;
    std::ifstream in("plugin_calls.txt");
    std::string line;
    while (std::getline(in, line)) {
        const size_t a = line.find('\t');
        const size_t b = line.find('\t', a + 1);
        if (a == std::string::npos || b == std::string::npos) continue;
        calls.push_back({line.substr(0, a), line.substr(a + 1, b - a - 1), line.substr(b + 1)});
    }
    return calls;
}

void clearPluginCalls() { std::remove("plugin_calls.txt"); }
