#include "expected_texts.h"

#include <filesystem>

std::map<std::string, std::set<std::string>> ExpectedExecuteTexts(const DemoFile& demo) {
    std::map<std::string, std::set<std::string>> texts;
    for (size_t s = 0; s < demo.scenes.size(); ++s)
        for (size_t l = 0; l < demo.scenes[s].layers.size(); ++l) {
            const DemoLayer& layer = demo.scenes[s].layers[l];
            for (std::string line : layer.lines) {
                for (const DemoVariable& v : layer.variables)
                    for (size_t k = 0; k < v.values.size(); ++k) {
                        const std::string ref = v.name + "[" + std::to_string(k) + "]";
                        for (size_t at; (at = line.find(ref)) != std::string::npos;)
                            line.replace(at, ref.size(), v.values[k]);
                    }
                const size_t blank = line.find(' ');
                const std::string word = line.substr(0, blank);
                if (word == "exit") continue;
                texts[std::filesystem::path(word).filename().string()].insert(
                    line.substr(blank + 1) + "," + std::to_string(s) + "," + std::to_string(l));
            }
        }
    return texts;
}
