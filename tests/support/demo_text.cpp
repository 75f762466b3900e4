#include "demo_text.h"

std::string DemoText::text() const {
    std::vector<std::string> lines = {title, music, loadingMusic, "Loading", "", std::to_string(scenes.size())};
    auto section = [&](const std::vector<std::string>& items) {
        lines.push_back(std::to_string(items.size()));  // one line more than the count is read
        lines.insert(lines.end(), items.begin(), items.end());
        lines.push_back("");
    };
    for (const Scene& s : scenes) {
        lines.push_back(s.name);
        lines.push_back(std::to_string(s.blocks.size()));
        for (auto [start, end] : s.blocks) {
            lines.push_back(std::to_string(start));
            lines.push_back(std::to_string(end));
        }
        lines.push_back(std::to_string(s.layers.size()));
        for (const Layer& layer : s.layers) {
            lines.push_back(layer.name);
            lines.push_back(std::to_string(layer.variables.size()));
            for (const Variable& v : layer.variables) {
                lines.insert(lines.end(), {"0", "0", std::to_string(v.values.empty() ? 0 : v.values.size() - 1), v.name});
                for (size_t slot = 0; slot < 4; ++slot) {
                    lines.push_back("");
                    lines.push_back(slot < v.values.size() ? v.values[slot] : "");
                }
            }
            section(layer.script);
            section(layer.plugins);
            section({});
        }
    }
    std::string out;
    for (const std::string& line : lines) out += line + "\n";
    return out;
}
