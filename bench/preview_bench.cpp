// The preview: what the author's actions cost beside the frames they come between, each a ratio
// in the same run.
// - seek: PreviewSession::seekTo (the demo's tick, and the music's position in the real sound
//   library, pulled without a device) against one frame of the example demo in the preview's
//   window (a pass of the main loop: the demo's frame and the swap), in wall time, at five places
//   of the demo. Needs an X display, like the frame-rate benchmark.
// - Plug-in reload: the no-op plug-in, whose InitDLL does nothing, reloaded from a private copy,
//   with what the next frame costs beyond a frame (its plans are made again), against one frame.
// - Overlay: a frame of the example demo in the preview's window with the overlay shown (the
//   timeline, the status line and the problems, drawn over the plug-ins' picture) against the
//   same frame with it hidden, paused at five places, in wall time. Needs an X display.
// - Demo reload: a generated demo file of 1 MB read, compiled, swapped in and prepared by the
//   session, against a fresh TDemo that reads, compiles and prepares the same file (the engine
//   alone: LoadFromFile and Prepare), in thread CPU time; and what the frame loop's check of the
//   folder watch costs while nothing changes.
// - Source change: a generated demo source (1 MB as a demo file) saved with a changed loading
//   text and one more line, whose command word reaches no plug-in, while the session watches it
//   as the preview does (150 ms of quiet), frames following each other as fast as they are
//   drawn (the demo's frame and the session's work around it; no window). In wall time, from the
//   save to the end of the first frame that plays the changed demo, against the least that could
//   take: the watch's own notice of a file saved in another folder, the engine building,
//   reading, compiling and preparing the source (OpenDemoInput, LoadFromFile, Prepare) and one
//   frame; and to the first frame whose problems (what the overlay lists) are the changed
//   demo's, against the watch's notice, the build and the inspector's report of the built file.
#include <benchmark/benchmark.h>

#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <memory>

#include "bench/bench_support.h"
#include "bench/demo_generator.h"
#include "demo_source/demo_input.h"
#include "demo_source/demo_source.h"
#include "diagnostics/demo_report.h"
#include "model/demo_reader.h"
#include "programs/preview/folder_watch.h"
#include "platform/audio/sdl_sound_library.h"
#include "platform/window/gl_window.h"
#include "platform/modules/module_loader.h"
#include "playback/demo.h"
#include "programs/preview/overlay.h"
#include "programs/preview/preview_session.h"
#include "programs/preview/private_modules.h"
#include "playback/load_demo.h"
#include "playback/window/player_window.h"
#include "bench/summary.h"

namespace {
using Clock = std::chrono::steady_clock;

double nanosecondsSince(Clock::time_point start) {
    return std::chrono::duration<double, std::nano>(Clock::now() - start).count();
}

double threadNanoseconds() {
    timespec t;
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) * 1e9 + static_cast<double>(t.tv_nsec);
}

// Runs loop passes until one draws a frame; its time, messages handled before it not counted.
double timedFrame(PlayerWindow& window) {
    for (;;) {
        const auto start = Clock::now();
        const LoopPass pass = window.runLoopPass();
        if (pass == LoopPass::Frame) return nanosecondsSince(start);
        if (pass == LoopPass::End) return 0;
    }
}

// Works in another folder while it lives.
class InFolder {
public:
    explicit InFolder(const std::string& folder) : previous_(std::filesystem::current_path()) {
        std::filesystem::current_path(folder);
    }
    ~InFolder() { std::filesystem::current_path(previous_); }

private:
    std::filesystem::path previous_;
};

// The example demo in the preview's window, as the preview opens it, in the example's folder:
// open() makes the window and loads the demo, the destructor closes both.
struct ExampleInWindow {
    InFolder folder{EXAMPLE_DEMO_DIR};
    SdlSoundLibrary sound{SdlSoundLibrary::Output::Pull};
    PrivateModules modules;
    PreviewClock clock;
    PlayerWindow window;
    bool opened = false;

    bool open() {
        PlayDesc desc;
        desc.window.fullscreen = false;
        desc.tick = clock.tick();
        desc.moduleCopier = modules.copier();
        opened = startDemoInWindow(window, desc, sound);
        if (opened) SetGLSwapInterval(0);
        return opened;
    }
    TDemo& demo() { return *window.state().Demo; }
    ~ExampleInWindow() {
        if (opened) {
            window.state().Demo.reset();  // while its context is current, as a close request does
            window.CloseGLWindow();
        }
    }
};

constexpr int kFramesPerPlace = 20;
const int32_t kPlacesMs[] = {3000, 12000, 21000, 31000, 40000};

void BM_PreviewSeek(benchmark::State& state) {
    if (!HasDisplayOrSkip(state)) return;
    ExampleInWindow example;
    if (!example.open()) {
        state.SkipWithError("the window did not open");
        return;
    }
    PreviewClock& clock = example.clock;
    PrivateModules& modules = example.modules;
    double frames = 0, seeks = 0, reloads = 0, reloadFrames = 0;
    int64_t frameCount = 0, seekCount = 0, reloadCount = 0;
    {
        PreviewSession session(example.demo(), clock, modules, kDemoFile);
        const std::string noop = std::string(BENCH_PLUGIN_DIR) + "/noop.so";
        TPlugins& registry = example.demo().editPlugins();
        registry.Add(noop);
        const int32_t noopSlot = registry.ModuleCount() - 1;
        for (int i = 0; i < 30; ++i) timedFrame(example.window);  // the music starts, the plans are made

        for (auto _ : state) {
            for (int32_t place : kPlacesMs) {
                const auto start = Clock::now();
                session.seekTo(place);
                seeks += nanosecondsSince(start);
                ++seekCount;
                for (int i = 0; i < kFramesPerPlace; ++i, ++frameCount) frames += timedFrame(example.window);

                const auto reloadStart = Clock::now();
                session.reloadPlugin(noopSlot, noop);
                reloads += nanosecondsSince(reloadStart);
                reloadFrames += timedFrame(example.window);
                ++reloadCount;
            }
        }
    }

    const double frame = frames / static_cast<double>(frameCount);
    const double seek = seeks / static_cast<double>(seekCount);
    const double reload = reloads / static_cast<double>(reloadCount);
    const double afterReload = reloadFrames / static_cast<double>(reloadCount);
    state.counters["frame_ms"] = frame * 1e-6;
    state.counters["seek_us"] = seek * 1e-3;
    state.counters["seek_ratio"] = seek / frame;
    state.counters["plugin_reload_ms"] = reload * 1e-6;
    state.counters["plugin_ratio"] = (reload + afterReload - frame) / frame;
}
BENCHMARK(BM_PreviewSeek)->Iterations(4)->Unit(benchmark::kMillisecond);

void BM_PreviewOverlay(benchmark::State& state) {
    if (!HasDisplayOrSkip(state)) return;
    ExampleInWindow example;
    if (!example.open()) {
        state.SkipWithError("the window did not open");
        return;
    }
    PreviewClock& clock = example.clock;
    PrivateModules& modules = example.modules;
    double hidden = 0, shown = 0;
    int64_t hiddenCount = 0, shownCount = 0;
    {
        PreviewSession session(example.demo(), clock, modules, kDemoFile);
        // What the preview's window hooks do around the demo's frame: before it, the session's
        // work (the watch, the loop, the shaders its inspection wants compiled); after it, drawing.
        example.window.state().Hooks.beforeFrame = [&session](TDemo&) { session.beforeFrame(); };
        example.window.state().Hooks.afterFrame = [&session](TDemo& demo, int32_t framesPerSecond) {
            DrawReloadErrors(*demo.renderer(), session);
            if (session.overlayVisible()) DrawOverlay(*demo.renderer(), session, framesPerSecond);
        };
        session.key(preview_keys::kTab, false);
        // The music starts, the plans are made, and the inspection's findings are in.
        for (int i = 0; i < 30 || session.inspecting(); ++i) timedFrame(example.window);
        session.key(preview_keys::kTab, false);
        session.setPaused(true);

        for (auto _ : state) {
            for (int32_t place : kPlacesMs) {
                session.seekTo(place);
                timedFrame(example.window);  // the plans of the blocks there
                for (bool overlay : {false, true}) {
                    if (session.overlayVisible() != overlay) session.key(preview_keys::kTab, false);
                    for (int i = 0; i < kFramesPerPlace; ++i) (overlay ? shown : hidden) += timedFrame(example.window);
                    (overlay ? shownCount : hiddenCount) += kFramesPerPlace;
                }
            }
        }
        example.window.state().Hooks = {};
    }

    const double hiddenFrame = hidden / static_cast<double>(hiddenCount);
    const double shownFrame = shown / static_cast<double>(shownCount);
    state.counters["hidden_ms"] = hiddenFrame * 1e-6;
    state.counters["shown_ms"] = shownFrame * 1e-6;
    state.counters["ratio"] = shownFrame / hiddenFrame;
}
BENCHMARK(BM_PreviewOverlay)->Iterations(4)->Unit(benchmark::kMillisecond);

void BM_PreviewDemoReload(benchmark::State& state) {
    const std::vector<std::string> plugins = InstallNoopPlugins(8);
    WriteWholeFile("data/.keep", "");
    const GeneratedDemo file = GenerateDemoFile("data/demo.file", int64_t{1} << 20, plugins);
    NullSoundLibrary sound;
    PrivateModules modules;
    // The baseline, and the demo that plays, load their plug-ins as the player does (the modules'
    // copier is not handed to their registries); the session reloads only the demo file here.
    auto freshDemo = [&] {
        auto demo = std::make_unique<TDemo>(sound);
        demo->AddScene("New Scene");
        demo->LoadFromFile(file.path);
        demo->Prepare();
        return demo;
    };
    std::unique_ptr<TDemo> playing = freshDemo();
    playing->Start();
    PreviewClock clock;
    PreviewSession session(*playing, clock, modules, file.path);
    session.watch(150);

    double engine = 0, reload = 0;
    bool engineFirst = true;
    for (auto _ : state) {
        auto timeEngine = [&] {
            const double t0 = threadNanoseconds();
            std::unique_ptr<TDemo> demo = freshDemo();
            engine += threadNanoseconds() - t0;
            // freed outside the time
        };
        if (engineFirst) timeEngine();
        const double t0 = threadNanoseconds();
        session.reloadDemo();
        const double once = threadNanoseconds() - t0;
        reload += once;
        if (!engineFirst) timeEngine();
        engineFirst = !engineFirst;
        state.SetIterationTime(once * 1e-9);
    }

    // The frame loop's look at the watch, nothing having changed.
    constexpr int kChecks = 1000000;
    const auto start = Clock::now();
    for (int i = 0; i < kChecks; ++i) session.beforeFrame();
    const double check = nanosecondsSince(start) / kChecks;

    const double n = static_cast<double>(state.iterations());
    state.counters["file_mb"] = static_cast<double>(file.bytes) / (1 << 20);
    state.counters["engine_ms"] = engine / n * 1e-6;
    state.counters["reload_ms"] = reload / n * 1e-6;
    state.counters["ratio"] = reload / engine;
    state.counters["frames_at_60"] = reload / n * 1e-9 * 60;
    state.counters["watch_check_ns"] = check;
}
BENCHMARK(BM_PreviewDemoReload)->UseManualTime()->Iterations(6)->Unit(benchmark::kMillisecond);

// A source built from the generated demo file, with the loading text `loading` and, when
// `extraLine`, a line of the first layer that reaches no plug-in.
std::string generatedSource(const std::string& demoFile, const std::string& loading, bool extraLine) {
    DemoModel model;
    DemoSourceLines lines;
    ReadDemoAsPlayer(demoFile, model, {}, &lines);
    model.LoadingText = loading;
    if (extraLine) model.Scenes[0]->Layers[0]->Effect.MainStack.Add("nobody.so 1,2,3");
    return WriteDemoSource(model, &lines);
}

bool namesNobody(const std::vector<Problem>& problems) {
    for (const Problem& p : problems)
        if (p.message.find("nobody.so") != std::string::npos) return true;
    return false;
}

void BM_PreviewSourceChange(benchmark::State& state) {
    constexpr int kSettleMs = 150;  // the preview's
    const std::vector<std::string> plugins = InstallNoopPlugins(8);
    std::filesystem::create_directories("source");
    std::filesystem::create_directories("watched");
    const GeneratedDemo generated = GenerateDemoFile("source/generated.file", int64_t{1} << 20, plugins);
    const std::string versions[2] = {generatedSource(generated.path, "version A", false),
                                     generatedSource(generated.path, "version B", true)};
    const std::string sourcePath = "source/demo.toml";
    WriteWholeFile(sourcePath, versions[0]);

    NullSoundLibrary sound;
    PrivateModules modules;
    PreviewClock clock;
    // As the preview starts: the source built once, the demo loaded by the engine.
    const DemoInput input = OpenDemoInput(sourcePath);
    auto playing = std::make_unique<TDemo>(sound, clock.tick());
    playing->AddScene("New Scene");
    playing->LoadFromFile(input.path());
    playing->Prepare();
    playing->Start();
    PreviewSession session(*playing, clock, modules, sourcePath);
    session.watch(kSettleMs);

    auto frame = [&] {
        const auto start = Clock::now();
        session.beforeFrame();
        playing->PlayFrame();
        return nanosecondsSince(start);
    };
    // Frames until the findings are the current version's; the overlay asks for them every frame.
    int version = 0;
    auto findingsAreCurrent = [&] {
        const std::vector<Problem>& problems = session.problems();
        return !session.inspecting() && session.inspectionsStarted() > 0 && session.demoError().empty() &&
               namesNobody(problems) == (version == 1);
    };

    InspectOptions options;  // the probes as the session's: every plug-in loaded, no music
    options.probeModule = [](std::string_view name) {
        ModuleProbe probe;
        probe.path = std::string(name);
        probe.found = true;
        probe.outcome = ModuleProbe::Outcome::Loaded;
        probe.exports = PluginExportNames();
        return probe;
    };
    options.probeMusic = [](const std::string& file) { return ProbeMusicFile(file.c_str()); };

    constexpr int kBaselineFrames = 10;
    double toFrame = 0, toProblems = 0, watchTime = 0, engineTime = 0, inspectTime = 0, frameTime = 0;
    bool baselineFirst = true;
    auto baseline = [&] {
        FolderWatch watch({"watched"}, kSettleMs);
        const auto saved = Clock::now();
        WriteWholeFile("watched/demo.toml", versions[1 - version]);
        while (watch.takeChanges().empty()) {
        }
        watchTime += nanosecondsSince(saved);

        const auto built = Clock::now();
        {
            const DemoInput source = OpenDemoInput(sourcePath);
            auto demo = std::make_unique<TDemo>(sound, clock.tick());
            demo->AddScene("New Scene");
            demo->LoadFromFile(source.path());
            demo->Prepare();
            engineTime += nanosecondsSince(built);
        }
        const auto inspected = Clock::now();
        {
            const DemoInput source = OpenDemoInput(sourcePath);
            InspectOptions placed = options;
            placed.place = source.places();
            const DemoReport report = InspectDemo(source.path(), placed);
            inspectTime += nanosecondsSince(inspected);
        }
        for (int i = 0; i < kBaselineFrames; ++i) frameTime += frame();
    };

    for (auto _ : state) {
        while (!findingsAreCurrent()) frame();
        if (baselineFirst) baseline();

        version = 1 - version;
        const std::string marker = version == 1 ? "version B" : "version A";
        const auto saved = Clock::now();
        WriteWholeFile(sourcePath, versions[version]);
        double untilFrame = -1;
        for (;;) {
            frame();
            if (untilFrame < 0 && playing->model().LoadingText == marker) untilFrame = nanosecondsSince(saved);
            if (untilFrame >= 0 && findingsAreCurrent()) break;
        }
        const double untilProblems = nanosecondsSince(saved);
        toFrame += untilFrame;
        toProblems += untilProblems;
        state.SetIterationTime(untilFrame * 1e-9);

        if (!baselineFirst) baseline();
        baselineFirst = !baselineFirst;
    }

    const double n = static_cast<double>(state.iterations());
    const double oneFrame = frameTime / (n * kBaselineFrames);
    state.counters["source_mb"] = static_cast<double>(versions[0].size()) / (1 << 20);
    state.counters["frame_ms"] = toFrame / n * 1e-6;
    state.counters["problems_ms"] = toProblems / n * 1e-6;
    state.counters["watch_ms"] = watchTime / n * 1e-6;
    state.counters["engine_ms"] = engineTime / n * 1e-6;
    state.counters["inspect_ms"] = inspectTime / n * 1e-6;
    state.counters["one_frame_ms"] = oneFrame * 1e-6;
    state.counters["frame_ratio"] = toFrame / (watchTime + engineTime + oneFrame * n);
    state.counters["problems_ratio"] = toProblems / (watchTime + inspectTime);
}
BENCHMARK(BM_PreviewSourceChange)->UseManualTime()->Iterations(6)->Unit(benchmark::kMillisecond);

const char* const kSeek = "BM_PreviewSeek/iterations:4";
const char* const kReload = "BM_PreviewDemoReload/iterations:6/manual_time";
const char* const kOverlay = "BM_PreviewOverlay/iterations:4";
const char* const kChange = "BM_PreviewSourceChange/iterations:6/manual_time";
const bool figures = AddFigures({
    {kSeek, "frame_ms", "preview: one frame of the example demo, ms"},
    {kSeek, "seek_us", "preview: seek with the music, us"},
    {kSeek, "seek_ratio", "preview: seek / frame", Goal::AtMost, 0.10},
    {kSeek, "plugin_reload_ms", "preview: reload of a plug-in with an empty InitDLL, ms"},
    {kSeek, "plugin_ratio", "preview: (plug-in reload + the next frame's extra) / frame", Goal::AtMost, 1.0},
    {kOverlay, "hidden_ms", "preview: paused frame of the example demo, overlay hidden, ms"},
    {kOverlay, "shown_ms", "preview: the same with the overlay shown, ms"},
    {kOverlay, "ratio", "preview: frame with the overlay / without"},
    {kReload, "file_mb", "preview: generated demo file, MB"},
    {kReload, "engine_ms", "preview: baseline (read, compile, prepare by the engine), ms"},
    {kReload, "reload_ms", "preview: demo reload, ms"},
    {kReload, "ratio", "preview: demo reload / baseline", Goal::AtMost, 1.2},
    {kReload, "frames_at_60", "preview: demo reload in frames at 60 fps"},
    {kReload, "watch_check_ns", "preview: a frame's look at the watch, nothing changed, ns"},
    {kChange, "source_mb", "preview: generated demo source, MB"},
    {kChange, "watch_ms", "preview: the watch's notice of a saved file, ms"},
    {kChange, "engine_ms", "preview: baseline (build, read, compile, prepare the source), ms"},
    {kChange, "inspect_ms", "preview: baseline (build the source, the inspector's report), ms"},
    {kChange, "frame_ms", "preview: saved source to the first frame that plays it, ms"},
    {kChange, "frame_ratio", "preview: that / (notice + engine + a frame)", Goal::AtMost, 1.2},
    {kChange, "problems_ms", "preview: saved source to the first frame with its problems, ms"},
    {kChange, "problems_ratio", "preview: that / (notice + inspector)", Goal::AtMost, 1.3},
});
}  // namespace
