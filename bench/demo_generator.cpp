#include "demo_generator.h"

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <stdexcept>

#include "bench_support.h"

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
    int between(int low, int high) { return low + static_cast<int>(next() % static_cast<uint32_t>(high - low + 1)); }
    template <typename T>
    const T& pick(const std::vector<T>& from) {
        return from[next() % from.size()];
    }

private:
    uint64_t state_ = 0x9E3779B97F4A7C15ull;
};

const std::vector<std::string> kLayerNames = {"Sky", "Stars", "Cube", "Ring", "Title", "Caption", "Flash", "Fade", "Tunnel"};
const std::vector<std::string> kVariableNames = {"speed", "size", "spin", "colour", "alpha", "message", "offset"};
const std::vector<std::string> kValues = {"0.45", "1.1", "-110", "40", "14", "1,0.72,0.2", "0.2,0.85,0.8", "2000",
                                          "0.01,0.01,0.06", "75"};
const std::string kLongValue = "HELLO FROM THE DEMO! EVERY PIXEL YOU SEE IS DRAWN BY A PLUG-IN, GREETINGS TO ALL";

std::string number(double value) {
    std::string text = std::to_string(value);
    text.erase(text.find_last_not_of('0') + 1);
    if (text.back() == '.') text.pop_back();
    return text;
}

void writeLayer(DemoText& out, Sequence& random, const std::vector<std::string>& plugins) {
    const int variables = random.between(0, 4);
    out.number(variables);
    std::vector<std::pair<std::string, int>> references;  // name, slots
    for (int v = 0; v < variables; ++v) {
        const std::string name = random.pick(kVariableNames) + (v ? std::to_string(v) : "");
        const int slots = random.between(1, 3);
        out.number(0);
        out.number(random.between(0, 1));
        out.number(slots - 1);
        out.line(name);
        for (int slot = 0; slot < 4; ++slot) {
            out.line(slot < slots && random.between(0, 3) == 0 ? "note " + std::to_string(slot) : "");
            out.line(slot >= slots ? "" : random.between(0, 30) == 0 ? kLongValue : random.pick(kValues));
        }
        references.emplace_back(name, slots);
    }

    const std::string& plugin = random.pick(plugins);
    std::vector<std::string> script;
    const int lines = random.between(1, 8);
    for (int n = 0; n < lines; ++n) {
        std::string line = plugin + " ";
        for (const auto& [name, slots] : references) line += name + "[" + std::to_string(random.between(0, slots - 1)) + "],";
        line += number(random.between(-300, 300) / 100.0) + "," + number(random.between(-300, 300) / 100.0) + ",-" +
                std::to_string(random.between(5, 12));
        script.push_back(line);
    }
    out.collection(script);
    std::vector<std::string> named = {plugin};
    if (random.between(0, 3) == 0) named.push_back(random.pick(plugins));
    out.collection(named);
    out.collection(random.between(0, 4) == 0 ? std::vector<std::string>{plugin + " preload textures/layer.jpg"}
                                             : std::vector<std::string>{});
}
}  // namespace

GeneratedDemo GenerateDemoFile(const std::string& path, int64_t targetBytes, const std::vector<std::string>& plugins) {
    std::ofstream file(path, std::ios::binary);
    if (!file) throw std::runtime_error("cannot write " + path);
    Sequence random;
    GeneratedDemo result{path};

    // The scene count comes before the scenes, so they are written first and counted.
    DemoText scenes;
    int32_t count = 0;
    int64_t bodyBytes = 0;
    std::ofstream bodyFile(path + ".scenes", std::ios::binary);
    while (bodyBytes < targetBytes) {
        scenes.text.clear();
        scenes.line("Scene " + std::to_string(count));
        const int blocks = random.between(1, 3);
        scenes.number(blocks);
        int start = random.between(0, 20000);
        for (int b = 0; b < blocks; ++b) {
            const int end = start + random.between(50, 2000);
            scenes.number(start);
            scenes.number(end);
            start = end + random.between(0, 3000);
        }
        const int layers = random.between(1, 4);
        scenes.number(layers);
        for (int k = 0; k < layers; ++k) {
            scenes.line(random.pick(kLayerNames) + " " + std::to_string(k));
            writeLayer(scenes, random, plugins);
        }
        bodyFile.write(scenes.text.data(), static_cast<std::streamsize>(scenes.text.size()));
        bodyBytes += static_cast<int64_t>(scenes.text.size());
        result.lines += std::count(scenes.text.begin(), scenes.text.end(), '\n');
        ++count;
    }
    bodyFile.close();

    DemoText header;
    header.header("Generated demo", "", "", "Loading a large demo...", "");
    header.number(count);
    file << header.text << std::ifstream(path + ".scenes", std::ios::binary).rdbuf();
    std::remove((path + ".scenes").c_str());
    if (!file) throw std::runtime_error("cannot write " + path);
    result.bytes = static_cast<int64_t>(header.text.size()) + bodyBytes;
    result.lines += std::count(header.text.begin(), header.text.end(), '\n');
    result.scenes = count;
    return result;
}
