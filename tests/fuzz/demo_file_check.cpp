/*
 * Loads one demo file from bytes, plays a few frames of it and returns the first broken rule as
 * text, or an empty string. Each check runs only while nothing is broken so far, so the earliest
 * finding is the one reported. The tick and the module opener outlive a call, so CheckDemoFile
 * sets both anew each time.
 */
#include "tests/fuzz/demo_file_check.h"

#include <cstdio>

#include "common/demo_file_error.h"
#include "tests/fuzz/memory_file.h"
#include "playback/demo.h"
#include "platform/modules/module_loader.h"
#include "platform/time/tick.h"
#include "tests/support/fixtures/recording_sound_library.h"

namespace {

uint32_t g_tick = 0;

std::string checkShape(const TDemo& demo) {
    if (demo.SceneCount() < 1) return "the demo lost its first scene";
    for (const auto& scene : demo.model().Scenes) {
        if (scene->LayerCount() < 1) return "a scene without a layer";
        for (const auto& layer : scene->Layers) {
            const TFX& fx = layer->Effect;
            const TVariables& vars = fx.Variables;
            // A count of -1 goes with no records at all, 0 with the spare alone and 3 with four
            // records; lower counts are caught by the next line.
            const size_t records = vars.Count() < 0 ? 0 : static_cast<size_t>(vars.Count()) + 1;
            if (vars.Count() < -1 || vars.Variables.size() != records) return "variables without their spare record";
            for (const TStringCollection* list : {&fx.MainStack, &fx.Plugins, &fx.LoadingStack, &fx.CompiledStack})
                if (list->Items().size() != static_cast<size_t>(list->Count()) + 1 || !list->Items().back().empty())
                    return "a string collection without its empty spare slot";
        }
    }
    return "";
}

std::string checkError(const std::string& text, const std::string& path) {
    if (text.find('\n') != std::string::npos) return "an error text of more than one line: " + text;
    if (text.compare(0, path.size() + 1, path + ":") != 0) return "an error that does not name the file: " + text;
    return "";
}

}  // namespace

std::string CheckDemoFile(const uint8_t* data, size_t size) {
    static MemoryFile file;
    const std::string& path = file.write(data, size);

    SetModuleOpener([](const char*, void*) -> void* { return nullptr; }, nullptr);
    // Starting near the top of the tick puts its wrap inside the frames played below.
    g_tick = 0xFFFFF000u;

    RecordingSoundLibrary library;
    std::string broken;
    {
        // The inner block destroys the demo before library.misuse is read, so sound calls made
        // while it shuts down are judged too.
        TDemo demo(library, tickOf(g_tick));
        demo.AddScene("New Scene");
        bool failed = false;
        try {
            demo.LoadHeader(path);
            demo.LoadFromFile(path);
        } catch (const DemoFileError& e) {
            failed = true;
            broken = checkError(e.what(), path);
        }
        // A refused file must also leave the model in shape, so this runs after an error with a
        // proper text as well.
        if (broken.empty()) broken = checkShape(demo);
        if (broken.empty() && !failed) {
            try {
                demo.Prepare();  // refuses effects that grow without bound
                demo.Start();
                // A few frames, a second apart and then far apart, each running whatever is active.
                for (uint32_t step : {0u, 1000u, 1000u, 5000u, 100000u, 10000000u}) {
                    // The start lies 4096 below the wrap: the first three steps bring the tick
                    // 2000 further, and the step of 5000 then wraps it to 2904.
                    g_tick += step;
                    demo.PlayFrame();
                }
            } catch (const DemoFileError& e) {
                broken = checkError(e.what(), path);
            }
            if (broken.empty()) broken = checkShape(demo);
        }
    }
    if (broken.empty() && !library.misuse.empty()) broken = "sound library misuse: " + library.misuse.front();

    SetModuleOpener(nullptr, nullptr);
    return broken;
}
