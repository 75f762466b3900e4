// vantor2-preview: plays data/demo.file from the working directory as the player does, always in
// a window, with the author's keys (preview_session.h), an overlay, and the demo file and
// rebuilt plug-ins reloaded while it plays; data/controllers.txt, when it changes, handed to every
// plug-in again (controller_sync.h). A plug-in's crash does not end it: it comes back paused
// where it was (session_keeper.h). Its exit line pauses it; Escape and the window's close button
// end it. With --sync it is linked to a sync editor (sync_play.h).
//     vantor2-preview [-w] [-fps] [--watchdog SECONDS] [--sync [HOST:]PORT] [--from TIME] [--to TIME] [FILE]
//         "-w" as the player reads it (a window either way); frame-rate line; a plug-in call
//         that has not returned after SECONDS (10; 0: no limit) is a crash; the sync editor at
//         HOST (127.0.0.1 unless given) and PORT (1338 unless given); start at TIME, pause at
//         TIME (play_range.h); FILE instead of data/demo.file, a demo source when it ends in ".toml"
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <exception>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "programs/preview/controller_sync.h"
#include "demo_source/demo_input.h"
#include "programs/preview/overlay.h"
#include "programs/preview/play_range.h"
#include "platform/signals/stall_watch.h"
#include "plugins/plugin_call.h"
#include "platform/window/gl_window.h"
#include "platform/window/virtual_keys.h"
#include "playback/demo.h"
#include "playback/window/author_report.h"
#include "playback/window/command_line.h"
#include "playback/window/play_demo.h"
#include "programs/preview/preview_session.h"
#include "programs/preview/private_modules.h"
#include "programs/preview/read_demo.h"
#include "programs/preview/session_keeper.h"
#include "programs/preview/sync_link.h"

namespace {

constexpr const char* kPreviewName = "vantor2-preview";
// Editors and linkers write a file in several steps; a change counts once this quiet.
constexpr int kSettleMs = 150;

// The demo the author names: the last argument that is not one of the player's switches.
std::string demoFileOf(const CommandLine& options) { return options.file ? options.file : kDemoFile; }

// How long a plug-in call may go without returning before the preview comes back without it.
constexpr double kWatchdogSeconds = 10;

// "--watchdog SECONDS" taken out of `arguments`, which keep what the player's switches read; the
// problem with its value when it has one ("" when fine).
std::string takeWatchdog(std::vector<const char*>& arguments, double& seconds) {
    for (size_t i = 1; i < arguments.size(); ++i) {
        if (std::strcmp(arguments[i], "--watchdog") != 0) continue;
        char* end = nullptr;
        const char* value = i + 1 < arguments.size() ? arguments[i + 1] : "";
        seconds = std::strtod(value, &end);
        if (!*value || *end || !(seconds >= 0 && seconds <= 86400))
            return std::string("--watchdog takes seconds (0 for none), not '") + value + "'";
        arguments.erase(arguments.begin() + static_cast<long>(i), arguments.begin() + static_cast<long>(i) + 2);
        return "";
    }
    return "";
}

// "--sync [HOST:]PORT" taken out of `arguments`: `link` is set when it is there. The argument after
// it is the address when it reads as one ("1338", "host:1338"); otherwise, as when it is a demo
// file or another switch, the default address is meant.
void takeSync(std::vector<const char*>& arguments, std::optional<SyncLinkDesc>& link) {
    for (size_t i = 1; i < arguments.size(); ++i) {
        if (std::strcmp(arguments[i], "--sync") != 0) continue;
        link.emplace();
        size_t taken = 1;
        std::string host = link->host, problem;
        uint16_t port = 0;
        if (i + 1 < arguments.size() && ParseSyncAddress(arguments[i + 1], host, port, problem)) {
            link->host = host;
            link->port = port;
            taken = 2;
        }
        arguments.erase(arguments.begin() + static_cast<long>(i), arguments.begin() + static_cast<long>(i + taken));
        return;
    }
}

// The tempo an editor's rows follow: the source's, and 120 bpm where it gives none.
SyncTiming syncTimingOf(const DemoInput& input, const std::function<void(const std::string&)>& say) {
    const SyncTiming given = input.syncTiming();
    if (!(given.bpm > 0))
        say(std::string(input.isSource() ? "the source gives no bpm" : "a demo file gives no tempo") +
            ": the sync editor's rows are counted at 120 bpm");
    return SyncTimingOr(given, {.bpm = 120, .rowsPerBeat = kDefaultRowsPerBeat});
}

// A demo source is built in memory for as long as the preview runs; what is said about the
// built file names the source's lines.
std::optional<DemoInput> g_input;

std::string seconds(int32_t ms) {
    char text[32];
    std::snprintf(text, sizeof text, "%.2f s", ms / 1000.0);
    return text;
}

int runPreview(int argc, const char* const* argv, KeptSession& kept) {
    std::vector<const char*> arguments(argv, argv + argc);
    double watchdogSeconds = kWatchdogSeconds;
    if (const std::string problem = takeWatchdog(arguments, watchdogSeconds); !problem.empty()) {
        std::fprintf(stderr, "%s: %s\n", kPreviewName, problem.c_str());
        return 1;
    }
    std::optional<SyncLinkDesc> link;
    takeSync(arguments, link);
    PlayRange range;
    if (const std::string problem = range.take(arguments); !problem.empty()) {
        std::fprintf(stderr, "%s: %s\n", kPreviewName, problem.c_str());
        return 1;
    }
    const CommandLine options = ParseCommandLine(static_cast<int>(arguments.size()) - 1, arguments.data() + 1);
    if (options.help) {
        std::fputs("usage: vantor2-preview [-w] [-fps] [--watchdog SECONDS] [--sync [HOST:]PORT] [--from TIME] [--to TIME] [FILE]\n"
                   "Plays data/demo.file of the working folder, or FILE (a demo file, or a demo source\n"
                   "ending in .toml), in a window, and follows the author's changes; Escape ends it.\n"
                   "--sync links it to a sync editor (127.0.0.1:1338 unless given).\n"
                   "--from starts at TIME, --to pauses there: seconds, or for a source \"bar 12 beat 3\"\n"
                   "or \"order 4 row 32\" by its tempo.\n",
                   stdout);
        return 0;
    }
    const std::string demoFile = demoFileOf(options);
    if (const std::string problem = range.place(demoFile); !problem.empty()) {
        std::fprintf(stderr, "%s: %s\n", kPreviewName, problem.c_str());
        return 1;
    }
    auto say = [](const std::string& text) { SayToAuthor(kPreviewName, text); };
    std::optional<PrivateModules> modules;
    std::vector<std::string> leftOut;
    PreviewClock clock;
    // Made once the demo has started, gone before the window deletes the demo.
    std::unique_ptr<PreviewSession> session;
    // A plug-in call that does not come back ends this run as a crash does; the session goes on.
    std::optional<StallWatch> watchdog;

    PlayDesc desc;
    desc.window.fullscreen = false;
    desc.window.showFps = options.showFps;
    desc.tick = clock.tick();
    desc.report.program = kPreviewName;
    desc.report.staleNote = false;
    desc.report.keepCrash = KeepCrash;
    std::string startError;  // the source did not build: an empty demo plays until it does
    desc.prepare = [&](PlayDesc& playing) {
        try {
            g_input.emplace(OpenDemoInput(demoFile));
        } catch (const DemoSourceError& error) {
            // A source that is not there is a wrong command line, not a mistake to wait on.
            if (std::error_code absent; !std::filesystem::exists(demoFile, absent)) throw;
            startError = error.what();
            say(startError + " (waiting for it to be mended)");
            g_input.emplace(OpenEmptyDemoInput(demoFile));
        }
        // A source's tracks go where the plug-ins read them, as `vantor2-demo build` writes them.
        if (std::string problem; !g_input->tracks().empty() && !ControllerSync::writeTracks(g_input->tracks(), problem) &&
                                 !problem.empty())
            say(problem);
        playing.report.crashLine = writeCrashLine;
        playing.report.crashLineData = &*g_input;

        modules.emplace();  // before the first plug-in loads
        if (modules->folder().size() < sizeof kept.copies)
            std::snprintf(kept.copies, sizeof kept.copies, "%s", modules->folder().c_str());
        leftOut = kept.leftOutNames();
        for (const std::string& name : leftOut) modules->leaveOut(name, "left out since it crashed; it loads again when its file changes");
        if (kept.restarts > 0) {
            std::string names;
            for (const std::string& name : leftOut) names += (names.empty() ? "'" : ", '") + name + "'";
            say("started again after a crash, paused at " + seconds(kept.crashTime) + "; " + names + " left out until " +
                (leftOut.size() > 1 ? "their files change" : "its file changes"));
        }
        playing.moduleCopier = modules->copier();
        playing.demoFile = g_input->path().c_str();
        playing.report.places = g_input->places();
    };
    desc.hooks.started = [&](TDemo& demo) {
        session = std::make_unique<PreviewSession>(demo, clock, *modules, demoFile, say);
        session->setSourceTempo(g_input->tempo());
        watchdog.emplace(StallWatchDesc{.seconds = watchdogSeconds, .describe = DescribeHungPluginCall, .exitCode = 2});
        session->watch(kSettleMs);
        if (link) {
            link->say = say;
            session->linkSync(*link, syncTimingOf(*g_input, say));
        }
        if (!startError.empty()) session->startWithoutDemo(startError);
        if (kept.restarts == 0) {
            range.start(*session);
            return true;
        }
        std::vector<std::string> report = kept.reportLines();
        report.push_back(leftOut.size() > 1 ? "the plug-ins that crashed are left out until their files change"
                                            : "its lines are left out until its file changes");
        session->restore(kept.crashTime, std::move(report), [&kept](const std::string& name) { kept.takeBack(name); });
        if (kept.overlay) session->key(preview_keys::kTab, false);
        return true;
    };
    desc.hooks.keyDown = [&](uint32_t key, bool shift) {
        // The key's press ends it, whether or not it is still held when the frame drawn meanwhile
        // ends: a frame that takes longer than a tap of the key would miss it.
        if (key == VK_ESCAPE) PostQuitMessage(0);
        if (!session) return;
        session->key(key, shift);
        kept.overlay = session->overlayVisible();
    };
    desc.hooks.ended = [&](TDemo&) {
        session->demoEnded();
        return true;
    };
    desc.hooks.title = [&](std::string title) {
        if (!session) return title;
        // The position in the music beside the time, when the demo has a tempo.
        if (const std::string position = session->positionText(session->timeNow()); !position.empty()) title += "   " + position;
        if (!session->paused()) return title;
        return title + (session->atExitLine() ? " paused at the exit line" : " paused");
    };
    desc.hooks.beforeFrame = [&](TDemo&) {
        session->beforeFrame();
        range.beforeFrame(*session);
    };
    desc.hooks.afterFrame = [&](TDemo& demo, int32_t framesPerSecond) {
        watchdog->progress();
        if (!demo.renderer()) return;
        DrawReloadErrors(*demo.renderer(), *session);
        if (session->overlayVisible()) DrawOverlay(*demo.renderer(), *session, framesPerSecond);
    };
    desc.hooks.closing = [&] {
        watchdog.reset();
        session.reset();
    };
    const int exitCode = playDemo(desc);
    session.reset();
    return exitCode;
}

}  // namespace

int main(int argc, char** argv) {
    KeptSession& kept = KeepSession();  // the parent stays in here; each run of the preview goes on
    const int exitCode = runPreview(argc, argv, kept);
    // Without the static destructors: an inspection may still run on its thread, and nothing
    // waits for it.
    std::fflush(nullptr);
    std::_Exit(exitCode);
}
