/*
 * Handles one message or draws one frame per pass; a waiting message returns first, so frames are
 * drawn only when none waits.
 */
#include "playback/demo.h"
#include "playback/window/frame_rate.h"
#include "playback/window/player_window.h"
#include "platform/window/gl_window.h"
#include "platform/window/virtual_keys.h"

void PlayerWindow::RenderFrame() {
    ShellState& s = state_;
    TDemo& demo = *s.Demo;
    demo.renderer()->beginFrame();
    // The `ended` hook is asked only once PlayFrame returns false. The posted quit ends the loop
    // in a later pass, when the message is taken.
    if (!demo.PlayFrame() && !(s.Hooks.ended && s.Hooks.ended(demo))) PostQuitMessage(0);
    if (s.ShowFps) demo.renderer()->DrawText(10, 50, FrameRateLine(s.LastFps).c_str());
}

LoopPass PlayerWindow::runLoopPass() {
    ShellState& s = state_;
    WindowMessage message;
    if (PeekWindowMessage(message)) {
        if (message.message == WM_QUIT) return LoopPass::End;
        DispatchWindowMessage(message);
        return LoopPass::Message;
    }
    ++s.FrameCounter;
    if (s.Hooks.beforeFrame) s.Hooks.beforeFrame(*s.Demo);
    RenderFrame();
    if (s.Hooks.afterFrame) s.Hooks.afterFrame(*s.Demo, s.LastFps);
    s.Demo->renderer()->endFrame();
    return s.KeyDown[VK_ESCAPE] ? LoopPass::End : LoopPass::Frame;
}
