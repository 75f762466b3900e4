/*
 * Turns the example demo into the texts its plug-ins should receive: in each layer's lines,
 * variable references give way to values, the leading word becomes the plug-in's key, and scene
 * and layer indices close the text.
 */
#include "tests/examples/expected_texts.h"

#include <filesystem>

#include "model/demo_reader.h"

DemoModel ReadExampleDemo() {
    DemoModel model;
    model.AddScene("New Scene");
    ReadDemoFile(EXAMPLE_DEMO_BUILT "/data/demo.file", model);
    return model;
}

std::map<std::string, std::set<std::string>> ExpectedExecuteTexts(const DemoModel& demo) {
    std::map<std::string, std::set<std::string>> texts;
    for (size_t s = 0; s < demo.Scenes.size(); ++s)
        for (size_t l = 0; l < demo.Scenes[s]->Layers.size(); ++l) {
            const TFX& layer = demo.Scenes[s]->Layers[l]->Effect;
            for (int32_t n = 0; n < layer.MainStack.Count(); ++n) {
                std::string line(layer.MainStack.Items()[static_cast<size_t>(n)]);
                for (int32_t i = 0; i < layer.Variables.Count(); ++i) {
                    const RVariable& v = layer.Variables.Variables[static_cast<size_t>(i)];
                    for (size_t k = 0; k <= v.LastIndex && k < 4; ++k) {
                        const std::string ref = v.Name.str() + "[" + std::to_string(k) + "]";
                        // Every pass searches from the line's beginning again, so the loop ends
                        // only because no value contains its own reference.
                        for (size_t at; (at = line.find(ref)) != std::string::npos;)
                            line.replace(at, ref.size(), v.Values[k].view());
                    }
                }
                const size_t blank = line.find(' ');
                const std::string word = line.substr(0, blank);
                if (word == "exit") continue;
                // A line "plugins/box.so 1,90" in scene 0, layer 2 gives key "box.so" and text
                // "1,90,0,2"; the set holds repeated texts once.
                texts[std::filesystem::path(word).filename().string()].insert(
                    line.substr(blank + 1) + "," + std::to_string(s) + "," + std::to_string(l));
            }
        }
    return texts;
}
