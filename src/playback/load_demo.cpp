#include "playback/load_demo.h"

#include "playback/demo.h"

void LoadDemo(TDemo& demo, DeviceContext dc, const char* demoFile) {
    demo.AddScene("New Scene");
    demo.SetRenderer(dc);
    demo.LoadHeader(demoFile);
    demo.LoadFromFile(demoFile);
    demo.Prepare();
}
