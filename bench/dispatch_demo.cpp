/*
 * Builds a demo and, in the same loops, the texts its script lines should compile to, then turns
 * those into a flat list of direct plug-in calls. The demo is loaded and started before that list
 * is made, because the entry points come from the modules it loaded. Playing the list needs no
 * look-up, formatting or allocation of its own.
 */
#include "bench/dispatch_demo.h"

#include <stdexcept>

#include "common/short_copy.h"
#include "tests/support/fixtures/demo_text.h"
#include "playback/load_demo.h"

namespace {
constexpr int32_t kDayInHundredths = 8640000;
constexpr const char* kTimeText = "1234";  // stands for the time texts the player formats
// The end is the same day in milliseconds: 8640000 * 10 = 86400000. Change the two together.
constexpr const char* kBlockText = "0,86400000,1234";

// The offset is taken before the text is appended: "1234" in an empty pool gets offset 0 and size
// 5, and the next text starts at 5. The buffer grows to the longest text here, so that every copy
// fits during playback.
void addCall(BaselineFrame& frame, Vantor2Entry entry, const std::string& text) {
    frame.calls.push_back({entry, static_cast<uint32_t>(frame.pool.size()), static_cast<uint32_t>(text.size() + 1)});
    frame.pool.append(text);
    frame.pool += '\0';
    if (frame.buffer.size() < text.size() + 1) frame.buffer.resize(text.size() + 1);
}
}  // namespace

uint32_t PlayBaselineFrame(BaselineFrame& frame) {
    uint32_t ticks = 0;
    size_t call = 0;
    for (uint32_t end : frame.sceneEnds) {
        ticks += frame.tick();
        // call runs on across scenes, since sceneEnds holds running totals. Each text is copied
        // afresh, so what a plug-in writes into the buffer never reaches the pool.
        for (; call < end; ++call) {
            const BaselineFrame::Call& c = frame.calls[call];
            copyShort(frame.buffer.data(), frame.pool.data() + c.offset, c.size);
            c.entry(frame.buffer.data());
        }
    }
    return ticks;
}

DispatchDemo::DispatchDemo(DispatchShape shape, DemoTick tick) : demo(sound, tick) {
    baseline.tick = tick;
    const std::vector<std::string> plugins = InstallNoopPlugins(shape.plugins);

    // The demo file, and beside it what each compiled line hands to its plug-in.
    DemoText file{.title = "Dispatch benchmark"};
    std::vector<std::vector<std::pair<int, std::string>>> executes(shape.scenes);  // plug-in, text
    int next = 0;
    for (int i = 0; i < shape.scenes; ++i) {
        DemoText::Scene& scene = file.scenes.emplace_back();
        scene.name = "Scene " + std::to_string(i);
        scene.blocks = {{0, kDayInHundredths}};
        for (int k = 0; k < shape.layers; ++k) {
            DemoText::Layer& layer = scene.layers.emplace_back();
            layer.name = "Layer " + std::to_string(k);
            layer.variables = {{"speed", {"0.25", "1.5"}, {"value slot 0", "value slot 1"}},
                               {"col", {"255 128 64"}, {"value slot 0"}}};
            // next carries on over layers and scenes, so the calls are spread evenly even when
            // lines is not a multiple of plugins.
            for (int n = 0; n < shape.lines; ++n, next = (next + 1) % shape.plugins) {
                const std::string tail = std::to_string(n) + "," + std::to_string(k) + "," + std::to_string(i);
                layer.script.push_back(plugins[next] + " draw speed[0],speed[1],col[0]," + tail);
                executes[i].push_back(
                    {next, "draw 0.25,1.5,255 128 64," + tail + "," + std::to_string(i) + "," + std::to_string(k)});
            }
            if (i == 0 && k == 0) layer.plugins = plugins;
        }
    }
    file.write("data/dispatch.file");

    LoadDemo(demo, "data/dispatch.file");
    demo.Start();

    // The same exports of the same modules, found once.
    std::vector<const TPlugin*> modules;
    // Kept in the order of plugins, because the numbers stored in executes index this list. The
    // modules still belong to the demo.
    for (const std::string& name : plugins) {
        const int32_t index = demo.plugins().IndexOf(name);
        if (index < 0) throw std::runtime_error("the no-op plug-in " + name + " did not load");
        modules.push_back(demo.plugins().Modules()[index].get());
    }
    // Per scene, all modules get the time, then all get the block, then the lines run. By default
    // that is 8 + 8 + 32 = 48 calls, or 3072 over 64 scenes.
    for (int i = 0; i < shape.scenes; ++i) {
        for (const TPlugin* m : modules) addCall(baseline, m->SetTimeEntry, kTimeText);
        for (const TPlugin* m : modules) addCall(baseline, m->BlockInfoEntry, kBlockText);
        for (const auto& [plugin, text] : executes[i]) addCall(baseline, modules[plugin]->ExecuteEntry, text);
        baseline.sceneEnds.push_back(static_cast<uint32_t>(baseline.calls.size()));
    }
    callsPerFrame = static_cast<int64_t>(baseline.calls.size());
}
