#include "playback/window/play_demo.h"

#include <cstdlib>
#include <exception>
#include <memory>
#include <system_error>
#include <vector>

#include "platform/audio/sdl_sound_library.h"
#include "platform/process/executable_folder.h"
#include "platform/signals/fatal_signal.h"
#include "playback/demo.h"
#include "playback/demo_folder.h"
#include "playback/load_demo.h"
#include "model/stale_demo_file.h"
#include "playback/window/music_samples.h"
#include "playback/window/player_window.h"
#include "plugins/plugin_call.h"
#include "renderers/gl_state.h"

namespace {

// The requested size, not the client size: only a later size message follows the window.
void setUpGL(const PlayDesc& desc) {
    ResizeViewport(desc.width, desc.height);
    InitGLState();
}

std::unique_ptr<TDemo> makeDemo(const PlayDesc& desc, SoundLibrary& sound, std::function<std::string()> whyMusicDidNotOpen) {
    auto demo = std::make_unique<TDemo>(sound, desc.tick);
    const char* program = desc.report.program;
    LoadReport report;
    report.say = [program](const std::string& text) { SayToAuthor(program, text); };
    report.whyMusicDidNotOpen = std::move(whyMusicDidNotOpen);
    report.place = desc.report.places;
    demo->setReport(std::move(report));
    demo->editPlugins().setModuleCopier(desc.moduleCopier);
    return demo;
}

// After the demo's end the demo is left alive on purpose: plug-ins may still hold on to what it
// gave them, and the process is about to end.
void keepUntilExit(std::unique_ptr<TDemo> demo) {
    // Still reachable, every one of them, so no leak check counts them; never destroyed.
    static auto* kept = new std::vector<TDemo*>;
    if (demo) kept->push_back(demo.release());
}

// The demo file plays as it is; an author who edited its source is told that it is not this.
void noteStaleFile(const PlayDesc& desc) {
    if (!desc.report.staleNote) return;
    if (const std::string note = StaleDemoFileNote(kDemoFile, kDemoSourceFile); !note.empty()) SayToAuthor(desc.report.program, note);
}

// An error about the demo file as a whole, when the demo was looked for beside the program too
// and found nowhere, says which folders were looked in.
std::string errorText(const PlayDesc& desc, const std::exception& error, const std::string& missingNote) {
    const auto* fileError = dynamic_cast<const DemoFileError*>(&error);
    if (missingNote.empty() || !fileError || fileError->line() != 0 || fileError->path() != desc.demoFile)
        return error.what();
    return error.what() + missingNote;
}

// The working folder unless the demo is looked for beside the program too; `missingNote` is
// what an error about its absence adds.
void findDemoFolder(PlayDesc& desc, std::string& missingNote) {
    std::error_code unknown;
    const std::filesystem::path working = std::filesystem::current_path(unknown);
    desc.demoFolder = working;
    if (!desc.demoBesideProgram) return;
    const DemoFolder where = FindDemoFolder(desc.demoFile, {working, ExecutableFolder()});
    if (where.folder.empty()) {
        missingNote = LookedInNote(where.searched);
    } else if (where.folder != working) {
        std::filesystem::current_path(where.folder, unknown);
        if (!unknown) desc.demoFolder = where.folder;
    }
}

int playInWindow(const PlayDesc& desc, SdlSoundLibrary& sound, const std::string& missingNote) {
    noteStaleFile(desc);
    PlayerWindow window(desc.hooks, desc.window.showFps);
    try {
        if (!startDemoInWindow(window, desc, sound, [&sound] { return sound.lastOpenError(); })) {
            keepUntilExit(std::move(window.state().Demo));
            return 1;
        }
        NoteLoadedObjects();  // what the plug-ins loaded for themselves, for a crash report
        while (window.runLoopPass() != LoopPass::End) {
        }
    } catch (const std::exception& error) {
        // The window stays as it is, hidden; the process is about to end.
        window.showDemoError(errorText(desc, error, missingNote).c_str());
        keepUntilExit(std::move(window.state().Demo));
        return 1;
    }
    keepUntilExit(std::move(window.state().Demo));  // a close request deleted it already
    window.CloseGLWindow();
    return 0;
}

int playHidden(const PlayDesc& desc, SdlSoundLibrary& sound, const std::string& missingNote) {
    const PlayHooks& hooks = desc.hooks;
    if (const std::string error = desc.hidden.open(desc.width, desc.height); !error.empty()) {
        SayToAuthor(desc.report.program, error);
        return 1;
    }
    setUpGL(desc);
    noteStaleFile(desc);
    std::unique_ptr<TDemo> demo = makeDemo(desc, sound, [&sound] { return sound.lastOpenError(); });
    try {
        LoadDemo(*demo, desc.hidden.deviceContext(), desc.demoFile);
    } catch (const std::exception& error) {
        SayToAuthor(desc.report.program, errorText(desc, error, missingNote));
        keepUntilExit(std::move(demo));
        return 1;
    }
    NoteLoadedObjects();
    demo->Start();
    if (hooks.started && !hooks.started(*demo)) {
        keepUntilExit(std::move(demo));
        return 1;
    }
    for (;;) {
        if (hooks.beforeFrame) hooks.beforeFrame(*demo);
        demo->renderer()->beginFrame();
        const bool goesOn = demo->PlayFrame() || (hooks.ended && hooks.ended(*demo));
        const bool more = !hooks.frameDrawn || hooks.frameDrawn(*demo);
        demo->renderer()->endFrame();  // as the window ends its frames; a hidden surface's swap shows nothing
        if (!goesOn || !more) break;
    }
    keepUntilExit(std::move(demo));
    return hooks.finished ? hooks.finished() : 0;
}

}  // namespace

bool startDemoInWindow(PlayerWindow& window, const PlayDesc& desc, SoundLibrary& sound,
                       std::function<std::string()> whyMusicDidNotOpen) {
    window.setDisplay(desc.window.display);
    if (!window.OpenGLWindow(desc.width, desc.height, desc.window.fullscreen, 32)) return false;
    window.startViewport(desc.width, desc.height);
    InitGLState();
    ShellState& s = window.state();
    s.Demo = makeDemo(desc, sound, std::move(whyMusicDidNotOpen));
    LoadDemo(*s.Demo, window.demoSurface(), desc.demoFile);
    s.Demo->Start();
    if (s.Hooks.started && !s.Hooks.started(*s.Demo)) return false;
    window.syncToDisplay();
    return true;
}

int playDemo(const PlayDesc& given) {
    PlayDesc desc = given;
#ifndef _WIN32
    // Mesa's option, read when the first context is made: a shader's locals left uninitialised
    // are 0, as in the browsers most shaders are written in, rather than whatever a register
    // held (noise, and first frames that take seconds). One set by the user stays as it is.
    // Mesa announces every option taken from the environment on standard error unless its
    // debug output is silenced, which is then done too, since the option is ours, not a choice
    // for the user to be told about.
    if (!std::getenv("glsl_zero_init")) {
        setenv("glsl_zero_init", "true", 0);
        setenv("MESA_DEBUG", "silent", 0);
    }
#endif
    // A plug-in that crashes is named, with what it was doing, before the process dies of it.
    InstallFatalSignalReport(desc.report.program, DescribePluginCall);
    if (desc.report.keepCrash) SetFatalSignalKeeper(desc.report.keepCrash);
    SdlSoundLibrary& sound = desc.sound ? *desc.sound : SystemSoundLibrary();
    ShareMusicSamples(&sound);  // what plug-ins read of the music (sdk/vantor2_music.h)
    int exitCode = 1;
    std::string missingNote;
    findDemoFolder(desc, missingNote);
    try {
        if (desc.prepare) desc.prepare(desc);
        if (desc.report.crashLine) {
            pluginCallInProgress().writePlace = desc.report.crashLine;
            pluginCallInProgress().placeData = desc.report.crashLineData;
        }
        exitCode = desc.hidden.open ? playHidden(desc, sound, missingNote) : playInWindow(desc, sound, missingNote);
    } catch (const std::exception& error) {
        // Before the window opened (the program's own set-up): as the window would show it.
        if (desc.hidden.open) {
            SayToAuthor(desc.report.program, errorText(desc, error, missingNote));
        } else {
            PlayerWindow none;
            none.showDemoError(errorText(desc, error, missingNote).c_str());
        }
        exitCode = 1;
    }
    // The audio device goes before anything static does, so its thread never meets a destroyed
    // object. Plug-in modules stay loaded, and a demo left alive is not torn down.
    ShareMusicSamples(nullptr);
    if (!desc.sound) CloseSystemSoundLibrary();
    return exitCode;
}
