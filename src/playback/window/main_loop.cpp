#include "playback/window/main_loop.h"

#include "playback/demo.h"
#include "playback/window/frame_rate.h"
#include "playback/window/opengl_window.h"
#include "playback/window/shell_state.h"
#include "platform/signals/fatal_signal.h"
#include "platform/window/gl_window.h"
#include "platform/window/message_box.h"
#include "platform/window/virtual_keys.h"

void RenderFrame() {
    TDemo& demo = *Shell.Demo;
    demo.renderer()->BeginFrame();
    if (!demo.PlayFrame() && !(Shell.Hooks.ended && Shell.Hooks.ended(demo))) PostQuitMessage(0);
    if (Shell.ShowFps) demo.renderer()->DrawText(10, 50, FrameRateLine(Shell.LastFps).c_str());
}

LoopPass RunLoopPass() {
    WindowMessage message;
    if (PeekWindowMessage(message)) {
        if (message.message == WM_QUIT) return LoopPass::End;
        DispatchWindowMessage(message);
        return LoopPass::Message;
    }
    ++Shell.FrameCounter;
    if (Shell.Hooks.beforeFrame) Shell.Hooks.beforeFrame(*Shell.Demo);
    RenderFrame();
    if (Shell.Hooks.afterFrame) Shell.Hooks.afterFrame(*Shell.Demo, Shell.LastFps);
    Shell.Demo->renderer()->EndFrame();
    return Shell.KeyDown[VK_ESCAPE] ? LoopPass::End : LoopPass::Frame;
}

int RunDemoWindow(bool fullscreen, bool showFps, const DemoWindowDesc& desc, SoundLibrary& sound) {
    Shell.ShowFps = showFps;
    if (!OpenGLWindow(800, 600, fullscreen, 32, sound, desc)) return 1;
    NoteLoadedObjects();  // what the plug-ins loaded for themselves, for a crash report

    while (RunLoopPass() != LoopPass::End) {
    }
    // After Escape or the demo's end the demo is left alive on purpose: plug-ins may still hold
    // on to what it gave them, and the process is about to end. A close request deleted it.
    static TDemo* keptUntilExit = nullptr;  // still reachable, so no leak check counts it
    keptUntilExit = Shell.Demo.release();
    (void)keptUntilExit;
    CloseGLWindow(fullscreen);
    Shell.Hooks = {};
    return 0;
}

int EndOnDemoError(const char* message) {
    HideGLWindow(Shell.Window);
    RestoreDisplayMode();
    SetCursorVisible(true);
    ShowErrorMessage(message);
    return 1;
}
