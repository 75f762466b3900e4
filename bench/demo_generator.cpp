/*
 * Builds a whole demo in memory, scene by scene, until the scenes' rendered text reaches the
 * requested size, then writes it in one go and returns the totals. Every choice is drawn from one
 * generator that is passed by reference into the layer builder, so a draw added, dropped or moved
 * changes the content after it. The plug-in list must not be empty, because each layer picks from
 * it.
 */
#include "bench/demo_generator.h"

#include <algorithm>
#include <fstream>
#include <stdexcept>

#include "tests/support/fixtures/demo_text.h"

namespace {
// A small, fixed pseudo-random sequence (xorshift), so every run writes the same file.
class Sequence {
public:
    uint32_t next() {
        state_ ^= state_ << 13;
        state_ ^= state_ >> 7;
        state_ ^= state_ << 17;
        return static_cast<uint32_t>(state_ >> 32);
    }
    // Both ends are included: between(0, 4) takes next() % 5, giving 0 to 4. high must not be
    // below low.
    int between(int low, int high) { return low + static_cast<int>(next() % static_cast<uint32_t>(high - low + 1)); }
    template <typename T>
    const T& pick(const std::vector<T>& from) {
        return from[next() % from.size()];
    }

private:
    // Must not be zero: the shifts and xors would then give zero for good.
    uint64_t state_ = 0x9E3779B97F4A7C15ull;
};

const std::vector<std::string> kLayerNames = {"Sky", "Stars", "Cube", "Ring", "Title", "Caption", "Flash", "Fade", "Tunnel"};
const std::vector<std::string> kVariableNames = {"speed", "size", "spin", "colour", "alpha", "message", "offset"};
const std::vector<std::string> kValues = {"0.45", "1.1", "-110", "40", "14", "1,0.72,0.2", "0.2,0.85,0.8", "2000",
                                          "0.01,0.01,0.06", "75"};
const std::string kLongValue = "HELLO FROM THE DEMO! EVERY PIXEL YOU SEE IS DRAWN BY A PLUG-IN, GREETINGS TO ALL";

// to_string writes six decimals, so 1.500000 becomes 1.5, while 2.000000 is cut to "2." and then
// loses its point. The point also stops the erasing, so zeros in the whole part stay.
std::string number(double value) {
    std::string text = std::to_string(value);
    text.erase(text.find_last_not_of('0') + 1);
    if (text.back() == '.') text.pop_back();
    return text;
}

DemoText::Layer makeLayer(std::string name, Sequence& random, const std::vector<std::string>& plugins) {
    DemoText::Layer layer{.name = std::move(name)};
    const int variables = random.between(0, 4);
    std::vector<std::pair<std::string, int>> references;  // name, slots
    for (int v = 0; v < variables; ++v) {
        DemoText::Variable& variable = layer.variables.emplace_back();
        // The index keeps names distinct when one is picked twice: "speed" for the first variable,
        // "speed2" for the third.
        variable.name = random.pick(kVariableNames) + (v ? std::to_string(v) : "");
        const int slots = random.between(1, 3);
        variable.flagB = random.between(0, 1) == 1;
        for (int slot = 0; slot < slots; ++slot) {
            variable.sideTexts.push_back(random.between(0, 3) == 0 ? "note " + std::to_string(slot) : "");
            variable.values.push_back(random.between(0, 30) == 0 ? kLongValue : random.pick(kValues));
        }
        // The slot count is kept so that the script lines below index only values that exist.
        references.emplace_back(variable.name, slots);
    }

    const std::string& plugin = random.pick(plugins);
    const int lines = random.between(1, 8);
    for (int n = 0; n < lines; ++n) {
        std::string line = plugin + " ";
        // Each reference brings its own trailing comma, so a layer without variables goes straight
        // from the plug-in name to the numbers.
        for (const auto& [variable, slots] : references)
            line += variable + "[" + std::to_string(random.between(0, slots - 1)) + "],";
        line += number(random.between(-300, 300) / 100.0) + "," + number(random.between(-300, 300) / 100.0) + ",-" +
                std::to_string(random.between(5, 12));
        layer.script.push_back(line);
    }
    layer.plugins = {plugin};
    // One layer in four or so lists a second plug-in, which may be the same one again.
    if (random.between(0, 3) == 0) layer.plugins.push_back(random.pick(plugins));
    if (random.between(0, 4) == 0) layer.loading = {plugin + " preload textures/layer.jpg"};
    return layer;
}
}  // namespace

GeneratedDemo GenerateDemoFile(const std::string& path, int64_t targetBytes, const std::vector<std::string>& plugins) {
    Sequence random;
    GeneratedDemo result{path};
    DemoText demo{.title = "Generated demo", .loadingText = "Loading a large demo..."};

    // A scene's share of the file: the file of it alone, less that file's header and count.
    const std::string bareHeader = "\n\n\n\n\n1\n";
    // Counts scene text only, so the title, loading text and scene count come on top. A target of
    // zero or less gives a demo without scenes.
    int64_t bodyBytes = 0;
    while (bodyBytes < targetBytes) {
        DemoText::Scene scene{.name = "Scene " + std::to_string(demo.scenes.size())};
        const int blocks = random.between(1, 3);
        int start = random.between(0, 20000);
        for (int b = 0; b < blocks; ++b) {
            const int end = start + random.between(50, 2000);
            scene.blocks.emplace_back(start, end);
            // The next block starts 0 to 3000 after this one ends, so a scene's blocks are in
            // order and never overlap.
            start = end + random.between(0, 3000);
        }
        const int layers = random.between(1, 4);
        for (int k = 0; k < layers; ++k) scene.layers.push_back(makeLayer(random.pick(kLayerNames) + " " + std::to_string(k), random, plugins));
        const std::string alone = DemoText{.title = "", .loadingText = "", .scenes = {scene}}.text();
        // The subtraction below is right only if the text starts with exactly this header; a
        // changed layout stops here instead of skewing the size.
        if (alone.compare(0, bareHeader.size(), bareHeader) != 0) throw std::logic_error("unexpected scene layout");
        bodyBytes += static_cast<int64_t>(alone.size() - bareHeader.size());
        demo.scenes.push_back(std::move(scene));
    }

    const std::string text = demo.text();
    // Binary mode keeps newlines as single bytes on Windows too, so the file's size matches
    // text.size().
    std::ofstream file(path, std::ios::binary);
    file << text;
    if (!file) throw std::runtime_error("cannot write " + path);
    result.bytes = static_cast<int64_t>(text.size());
    result.lines = std::count(text.begin(), text.end(), '\n');
    result.scenes = static_cast<int32_t>(demo.scenes.size());
    return result;
}
