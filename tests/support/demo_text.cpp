/*
 * Turns the nested descriptions into a DemoModel and lets the writer make the file's text from it:
 * write calls text, which calls model. Each call builds a new model, so a DemoText can be changed
 * and written again.
 */
#include "demo_text.h"

#include <filesystem>
#include <fstream>
#include <stdexcept>

#include "model/demo_writer.h"

DemoText& DemoText::scene(const std::string& name, int32_t blockStart, int32_t blockEnd,
                          const std::vector<std::string>& lines, const std::vector<std::string>& plugins) {
    scenes.push_back({.name = name, .blocks = {{blockStart, blockEnd}}, .layers = {{.script = lines, .plugins = plugins}}});
    return *this;
}

DemoModel DemoText::model() const {
    DemoModel m;
    m.MusicFile = music;
    m.LoadingMusicFile = loadingMusic;
    m.LoadingText = loadingText;
    m.HeaderText1 = title;
    for (const Scene& s : scenes) {
        auto scene = std::make_unique<TDemoScene>();
        scene->Name = s.name;
        for (auto [start, end] : s.blocks) scene->AddBlock(start, end);
        for (const Layer& l : s.layers) {
            scene->AddLayer(l.name);
            TFX& fx = scene->Layers.back()->Effect;
            for (const Variable& v : l.variables) {
                // Three values give LastIndex 2. An empty list is caught first, since size() - 1
                // would wrap round and end as 255.
                RVariable variable{.FlagA = v.flagA,
                                   .FlagB = v.flagB,
                                   .LastIndex = static_cast<uint8_t>(v.values.empty() ? 0 : v.values.size() - 1),
                                   .Name = v.name};
                // Fills slots 0 to 3 at most; a shorter list leaves the other slots as RVariable
                // makes them.
                for (size_t slot = 0; slot < v.values.size() && slot < 4; ++slot) variable.Values[slot] = v.values[slot];
                for (size_t slot = 0; slot < v.sideTexts.size() && slot < 4; ++slot)
                    variable.AuxTexts[slot] = v.sideTexts[slot];
                fx.Variables.Append(std::move(variable));
            }
            for (const std::string& line : l.script) fx.MainStack.Add(line);
            for (const std::string& plugin : l.plugins) fx.Plugins.Add(plugin);
            for (const std::string& line : l.loading) fx.LoadingStack.Add(line);
        }
        m.Scenes.push_back(std::move(scene));
    }
    // Set after the loop, since SceneCount must see the scenes added there.
    m.FileSceneCount = m.SceneCount();
    return m;
}

std::string DemoText::text() const { return WriteDemoFile(model()); }

void DemoText::write(const std::string& path) const {
    const std::filesystem::path file(path);
    if (file.has_parent_path()) std::filesystem::create_directories(file.parent_path());
    std::ofstream out(path, std::ios::binary);
    out << text();
    // One check serves both steps: a file that did not open leaves the stream failed, and writing
    // to it does not clear that.
    if (!out) throw std::runtime_error("cannot write " + path);
}
