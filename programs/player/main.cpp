// vantor2-player: plays data/demo.file from the working directory.
//     vantor2-player [-w] [-fps]    windowed; frame-rate line
#include <exception>

#include "platform/audio/sdl_sound_library.h"
#include "platform/signals/fatal_signal.h"
#include "playback/stale_demo_file.h"
#include "playback/window/author_report.h"
#include "playback/window/command_line.h"
#include "playback/window/main_loop.h"
#include "plugins/plugin_call.h"

int main(int argc, char** argv) {
    // A plug-in that crashes is named, with what it was doing, before the process dies of it.
    InstallFatalSignalReport(kProgramName, DescribePluginCall);
    int exitCode = 0;
    SdlSoundLibrary& sound = SystemSoundLibrary();
    DemoWindowDesc desc;
    desc.say = SayToAuthor;
    desc.whyMusicDidNotOpen = [&sound] { return sound.lastOpenError(); };
    // The demo file plays as it is; an author who edited its source is told that it is not this.
    if (const std::string note = StaleDemoFileNote(); !note.empty()) SayToAuthor(note);
    try {
        const CommandLine options = ParseCommandLine(argc - 1, argv + 1);
        exitCode = RunDemoWindow(options.fullscreen, options.showFps, desc, sound);
    } catch (const std::exception& error) {
        exitCode = EndOnDemoError(error.what());
    }
    // The audio device goes before anything static does, so its thread never meets a destroyed
    // object. Plug-in modules stay loaded, and a demo left alive is not torn down.
    CloseSystemSoundLibrary();
    return exitCode;
}
