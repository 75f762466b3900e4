/*
 * Loads a demo in a fixed order and draws its frames on cleared buffers.
 */
#include "shell/demo_run.h"

#include <GL/gl.h>

#include "playback/demo.h"

void LoadDemo(TDemo& demo, DeviceContext dc, const char* demoFile) {
    demo.AddScene("New Scene");
    demo.SetRenderer(dc);
    demo.LoadHeader(demoFile);
    demo.LoadFromFile(demoFile);
    demo.Prepare();
}

bool DrawDemoFrame(TDemo& demo) {
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT | GL_STENCIL_BUFFER_BIT);
    // Needs model-view selected, since it resets whichever matrix is current.
    glLoadIdentity();
    return demo.PlayFrame();
}
