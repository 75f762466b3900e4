/*
 * Runs a demo's start-up; both overloads add a scene, then share one loading sequence.
 */
#include "playback/load_demo.h"

#include "playback/demo.h"

namespace {
void loadFile(TDemo& demo, const char* demoFile) {
    demo.LoadHeader(demoFile);
    demo.LoadFromFile(demoFile);
    // Runs the compiled lines once, so the plug-ins must already be loaded.
    demo.Prepare();
}
}  // namespace

void LoadDemo(TDemo& demo, DeviceContext dc, const char* demoFile) {
    demo.AddScene("New Scene");
    demo.SetRenderer(dc);
    loadFile(demo, demoFile);
}

void LoadDemo(TDemo& demo, const char* demoFile) {
    demo.AddScene("New Scene");
    loadFile(demo, demoFile);
}
