#include "shell/main_program.h"

#include "playback/demo.h"
#include "platform/fatal_signal.h"
#include "platform/gl_window.h"
#include "platform/message_box.h"
#include "platform/virtual_keys.h"
#include "shell/command_line.h"
#include "playback/load_demo.h"
#include "shell/frame_rate.h"
#include "shell/opengl_window.h"
#include "shell/shell_state.h"

void RenderFrame() {
    Shell.Demo->Renderer->BeginFrame();
    if (!Shell.Demo->PlayFrame()) PostQuitMessage(0);
    if (Shell.ShowFps && Shell.Demo->Renderer)
        Shell.Demo->Renderer->DrawText(10, 50, FrameRateLine(Shell.LastFps).c_str());
}

LoopPass RunLoopPass() {
    WindowMessage message;
    if (PeekWindowMessage(message)) {
        if (message.message == WM_QUIT) return LoopPass::End;
        DispatchWindowMessage(message);
        return LoopPass::Message;
    }
    ++Shell.FrameCounter;
    if (Shell.BeforeFrame) Shell.BeforeFrame();
    RenderFrame();
    if (Shell.AfterFrame) Shell.AfterFrame();
    Shell.Demo->Renderer->EndFrame();
    return Shell.KeyDown[VK_ESCAPE] ? LoopPass::End : LoopPass::Frame;
}

int MainProgram(int argc, const char* const* argv, SoundLibrary& sound) {
    const CommandLine options = ParseCommandLine(argc - 1, argv + 1);
    Shell.ShowFps = options.showFps;
    if (!OpenGLWindow(800, 600, options.fullscreen, 32, sound)) return 1;
    NoteLoadedObjects();  // what the plug-ins loaded for themselves, for a crash report

    while (RunLoopPass() != LoopPass::End) {
    }
    // After Escape or the demo's end the demo is left alive on purpose: plug-ins may still hold
    // on to what it gave them, and the process is about to end. A close request deleted it.
    CloseGLWindow(options.fullscreen);
    return 0;
}

int EndOnDemoError(const char* message) {
    HideGLWindow(Shell.Window);
    RestoreDisplayMode();
    SetCursorVisible(true);
    ShowErrorMessage(message);
    return 1;
}
