// vantor2-preview: plays data/demo.file from the working directory as the player does, always in
// a window, with the author's keys (preview_session.h), an overlay, and the demo file and
// rebuilt plug-ins reloaded while it plays.
//     vantor2-preview [-w] [-fps] [FILE]    "-w" as the player reads it (a window either way);
//                                           frame-rate line; FILE instead of data/demo.file, a
//                                           demo source when it ends in ".toml"
#include <exception>
#include <optional>
#include <string>
#include <string_view>

#include "overlay.h"
#include "demo_source/demo_input.h"
#include "platform/audio/sdl_sound_library.h"
#include "platform/fatal_signal.h"
#include "platform/gl_window.h"
#include "platform/virtual_keys.h"
#include "playback/demo.h"
#include "plugins/plugin_call.h"
#include "preview_session.h"
#include "shell/author_report.h"
#include "shell/command_line.h"
#include "playback/load_demo.h"
#include "shell/main_program.h"
#include "shell/opengl_window.h"
#include "shell/shell_state.h"
#include "shell/window_proc.h"

namespace {

constexpr const char* kPreviewName = "vantor2-preview";
// Editors and linkers write a file in several steps; a change counts once this quiet.
constexpr int kSettleMs = 150;
constexpr uintptr_t kFrameTimerId = 1;

PreviewSession* g_session = nullptr;  // while the demo lives

// The player's window procedure, with the preview's keys first and "paused" in the title.
intptr_t PreviewWindowProc(WindowHandle window, uint32_t message, uintptr_t wParam, intptr_t lParam) {
    if (message == WM_KEYDOWN && g_session && wParam < 256)
        g_session->Key(static_cast<uint32_t>(wParam), Shell.KeyDown[VK_SHIFT]);
    if (message == WM_CLOSE) {  // the player's procedure deletes the demo
        g_session = nullptr;
        Shell.BeforeFrame = nullptr;
        Shell.AfterFrame = nullptr;
    }
    const intptr_t result = MainWindowProc(window, message, wParam, lParam);
    if (message == WM_TIMER && wParam == kFrameTimerId && g_session && g_session->Paused())
        SetWindowTitle(window, (std::string(WindowTitle(window)) + " paused").c_str());
    return result;
}

// The demo the author names: the last argument that is not one of the player's switches.
std::string demoFileOf(int argc, const char* const* argv) {
    std::string file = kDemoFile;
    for (int i = 1; i < argc; ++i)
        if (std::string_view(argv[i]) != "-w" && std::string_view(argv[i]) != "-fps") file = argv[i];
    return file;
}

// A demo source is built in memory for as long as the preview runs; what is said about the
// built file names the source's lines.
std::optional<DemoInput> g_input;

int runPreview(int argc, const char* const* argv, SdlSoundLibrary& sound) {
    const CommandLine options = ParseCommandLine(argc - 1, argv + 1);
    Shell.ShowFps = options.showFps;
    const std::string demoFile = demoFileOf(argc, argv);
    g_input.emplace(OpenDemoInput(demoFile));  // a source that does not build throws here
    Shell.DemoPlaces = g_input->places();
    PreviewClock clock;
    clock.Install();  // before the demo's clock starts
    if (!OpenGLWindow(800, 600, false, 32, sound, PreviewWindowProc, g_input->path().c_str())) return 1;
    NoteLoadedObjects();

    PreviewSession session(*Shell.Demo, clock, PreviewMusic(&sound), demoFile, SayToAuthor);
    session.Watch(kSettleMs);
    g_session = &session;
    Shell.BeforeFrame = [&session] { session.BeforeFrame(); };
    Shell.AfterFrame = [&session] {
        TRendererGL* renderer = Shell.Demo ? Shell.Demo->Renderer.get() : nullptr;
        if (!renderer) return;
        DrawReloadErrors(*renderer, session);
        if (session.OverlayVisible()) DrawOverlay(*renderer, session, Shell.LastFps);
    };
    while (RunLoopPass() != LoopPass::End) {
    }
    g_session = nullptr;
    Shell.BeforeFrame = nullptr;
    Shell.AfterFrame = nullptr;
    CloseGLWindow(false);
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    SetAuthorReportName(kPreviewName);
    InstallFatalSignalReport(kPreviewName, DescribePluginCall);
    int exitCode = 0;
    SdlSoundLibrary& sound = SystemSoundLibrary();
    Shell.WhyMusicDidNotOpen = [&sound] { return sound.lastOpenError(); };
    try {
        exitCode = runPreview(argc, argv, sound);
    } catch (const std::exception& error) {
        exitCode = EndOnDemoError(error.what());
    }
    CloseSystemSoundLibrary();
    return exitCode;
}
