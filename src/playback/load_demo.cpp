#include "playback/load_demo.h"

#include "playback/demo.h"

// The renderer comes first: it touches no part of the model, and the loading frames of the
// reading draw through it.
void LoadDemo(TDemo& demo, DeviceContext dc, const char* demoFile) {
    demo.SetRenderer(dc);
    LoadDemo(demo, demoFile);
}

void LoadDemo(TDemo& demo, const char* demoFile) {
    demo.Load(demoFile);
    demo.Prepare();
}
