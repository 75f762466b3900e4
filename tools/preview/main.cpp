// vantor2-preview: plays data/demo.file from the working directory as the player does, always in
// a window, with the author's keys (preview_session.h), an overlay, and the demo file and
// rebuilt plug-ins reloaded while it plays; data/controllers.txt, when it changes, handed to every
// plug-in again (controller_sync.h).
//     vantor2-preview [-w] [-fps] [FILE]    "-w" as the player reads it (a window either way);
//                                           frame-rate line; FILE instead of data/demo.file, a
//                                           demo source when it ends in ".toml"
#include <exception>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "controller_sync.h"
#include "demo_source/demo_input.h"
#include "overlay.h"
#include "platform/audio/sdl_sound_library.h"
#include "platform/fatal_signal.h"
#include "playback/demo.h"
#include "playback/window/author_report.h"
#include "playback/window/command_line.h"
#include "playback/window/main_loop.h"
#include "plugins/plugin_call.h"
#include "preview_session.h"

namespace {

constexpr const char* kPreviewName = "vantor2-preview";
// Editors and linkers write a file in several steps; a change counts once this quiet.
constexpr int kSettleMs = 150;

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
    const std::string demoFile = demoFileOf(argc, argv);
    g_input.emplace(OpenDemoInput(demoFile));  // a source that does not build throws here
    // A source's tracks go where the plug-ins read them, as `vantor2-demo build` writes them.
    if (std::string problem; !g_input->tracks().empty() && !ControllerSync::WriteTracks(g_input->tracks(), problem) &&
                             !problem.empty())
        SayToAuthor(problem);

    PreviewClock clock;
    // Made once the demo has started, gone before the window deletes the demo.
    std::unique_ptr<PreviewSession> session;
    DemoWindowDesc desc;
    desc.demoFile = g_input->path().c_str();
    desc.tick = clock.tick();
    desc.say = SayToAuthor;
    desc.whyMusicDidNotOpen = [&sound] { return sound.lastOpenError(); };
    desc.places = g_input->places();
    desc.hooks.started = [&](TDemo& demo) {
        session = std::make_unique<PreviewSession>(demo, clock, demoFile, SayToAuthor);
        session->Watch(kSettleMs);
    };
    desc.hooks.keyDown = [&](uint32_t key, bool shift) {
        if (session) session->Key(key, shift);
    };
    desc.hooks.title = [&](std::string title) { return session && session->Paused() ? title + " paused" : title; };
    desc.hooks.beforeFrame = [&](TDemo&) { session->BeforeFrame(); };
    desc.hooks.afterFrame = [&](TDemo& demo, int32_t framesPerSecond) {
        if (!demo.Renderer) return;
        DrawReloadErrors(*demo.Renderer, *session);
        if (session->OverlayVisible()) DrawOverlay(*demo.Renderer, *session, framesPerSecond);
    };
    desc.hooks.closing = [&] { session.reset(); };
    const int exitCode = RunDemoWindow(/*fullscreen*/ false, ParseCommandLine(argc - 1, argv + 1).showFps, desc, sound);
    session.reset();
    return exitCode;
}

}  // namespace

int main(int argc, char** argv) {
    SetAuthorReportName(kPreviewName);
    InstallFatalSignalReport(kPreviewName, DescribePluginCall);
    int exitCode = 0;
    SdlSoundLibrary& sound = SystemSoundLibrary();
    try {
        exitCode = runPreview(argc, argv, sound);
    } catch (const std::exception& error) {
        exitCode = EndOnDemoError(error.what());
    }
    CloseSystemSoundLibrary();
    return exitCode;
}
