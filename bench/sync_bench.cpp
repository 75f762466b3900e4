// The preview's link to a sync editor (a small editor of the benchmark's own on 127.0.0.1),
// over a generated demo of noop plug-ins played frame after frame without a window, as fast as
// frames come:
// - Key to the plug-ins: a key typed in the editor, counted in frames from the first frame after
//   it was sent to the first frame whose plug-ins were handed the file holding it (1: the next
//   frame), the most and the mean over the keys.
// - Idle link: two sessions over one demo, one linked to an editor that sends nothing (while the
//   demo plays the link sends it each new row), the other not; what the linked session's
//   beforeFrame costs beyond the other's, in thread CPU time, against a frame at 60 fps (the
//   preview's vsynced frame) and against the headless frame measured here.
#include <benchmark/benchmark.h>

#include <time.h>

#include <filesystem>
#include <memory>

#include "bench/bench_support.h"
#include "bench/demo_generator.h"
#include "bench/summary.h"
#include "demo_source/sync_rows.h"
#include "playback/demo.h"
#include "programs/preview/controller_sync.h"
#include "programs/preview/preview_session.h"
#include "programs/preview/private_modules.h"
#include "programs/preview/sync_link.h"
#include "programs/preview/sync_play.h"
#include "tests/preview/sync_editor.h"
#include "vantor2_controllers.h"

namespace {

double threadNanoseconds() {
    timespec t;
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) * 1e9 + static_cast<double>(t.tv_nsec);
}

constexpr SyncTiming kTiming{.bpm = 120, .rowsPerBeat = 8};

// A demo under a linked session, greeted by the editor, with track "glow" asked for.
struct LinkedDemo {
    NullSoundLibrary sound;
    PrivateModules modules;
    PreviewClock clock;
    std::unique_ptr<TDemo> demo;
    std::unique_ptr<PreviewSession> linked, plain;
    SyncEditor editor;

    bool open(int64_t demoBytes) {
        std::filesystem::create_directories("data");
        WriteWholeFile("data/controllers.txt", "track glow\n  0s 0\n");
        const GeneratedDemo generated = GenerateDemoFile("data/demo.file", demoBytes, InstallNoopPlugins(8));
        demo = std::make_unique<TDemo>(sound, clock.tick());
        demo->AddScene("New Scene");
        demo->LoadFromFile(generated.path);
        demo->Prepare();
        demo->Start();
        linked = std::make_unique<PreviewSession>(*demo, clock, modules, generated.path);
        plain = std::make_unique<PreviewSession>(*demo, clock, modules, generated.path);
        linked->linkSync({.port = editor.port()}, kTiming);
        for (int i = 0; i < 100000 && !(editor.accept() && editor.read() && editor.heard() == "hello, synctracker!"); ++i)
            frame();
        if (!editor.connected()) return false;
        editor.take();
        editor.send(SyncEditor::greeting());
        const std::string asked = SyncEditor::getTrack("glow");
        for (int i = 0; i < 100000 && editor.heard().size() < asked.size(); ++i) {
            frame();
            editor.read();
        }
        editor.take();
        return linked->sync()->link().linked();
    }
    void frame() {
        linked->beforeFrame();
        demo->PlayFrame();
    }
    ~LinkedDemo() {
        linked.reset();
        plain.reset();
        demo.reset();
    }
};

void BM_SyncKeyToPlugins(benchmark::State& state) {
    BenchWorkDir dir;
    LinkedDemo linked;
    if (!linked.open(int64_t{1} << 16)) {
        state.SkipWithError("the link was not made");
        return;
    }
    vantor2_track* glow = nullptr;
    int most = 0, keys = 0, total = 0;
    uint32_t row = 0;
    for (auto _ : state) {
        const float value = static_cast<float>(++row);
        linked.editor.send(SyncEditor::setKey(0, row, value, 0));
        int frames = 0;
        // Frames until the file the plug-ins were handed holds the key (the session hands it on
        // in the frame that reads the file anew).
        for (;;) {
            linked.frame();
            ++frames;
            glow = linked.linked->controllers().track("glow");
            if (glow && vantor2_track_value(glow, SyncRowMs(row, kTiming)) == value) break;
            if (frames > 100000) {
                state.SkipWithError("the key never arrived");
                return;
            }
        }
        most = std::max(most, frames);
        total += frames;
        ++keys;
        linked.editor.take();  // the rows sent back
    }
    state.counters["most_frames"] = most;
    state.counters["mean_frames"] = static_cast<double>(total) / keys;
}
BENCHMARK(BM_SyncKeyToPlugins)->Iterations(200);

void BM_SyncIdleLink(benchmark::State& state) {
    BenchWorkDir dir;
    LinkedDemo linked;
    if (!linked.open(int64_t{1} << 20)) {
        state.SkipWithError("the link was not made");
        return;
    }
    double withLink = 0, without = 0, frames = 0;
    int64_t count = 0;
    for (auto _ : state) {
        for (int i = 0; i < 100; ++i, ++count) {
            const double start = threadNanoseconds();
            linked.linked->beforeFrame();
            const double between = threadNanoseconds();
            linked.plain->beforeFrame();
            const double framed = threadNanoseconds();
            linked.demo->PlayFrame();
            const double end = threadNanoseconds();
            withLink += between - start;
            without += framed - between;
            frames += end - framed + (framed - between);
        }
        linked.editor.take();  // the rows sent back
    }
    const double link = (withLink - without) / static_cast<double>(count);
    const double frame = frames / static_cast<double>(count);
    state.counters["link_us"] = link * 1e-3;
    state.counters["frame_us"] = frame * 1e-3;
    state.counters["ratio_60fps"] = link / (1e9 / 60);
    state.counters["ratio_frame"] = link / frame;
}
BENCHMARK(BM_SyncIdleLink)->Iterations(20);

const bool figures = AddFigures({
    {"BM_SyncKeyToPlugins/iterations:200", "most_frames", "sync link: frames from a key typed to the plug-ins, most", Goal::AtMost, 2},
    {"BM_SyncKeyToPlugins/iterations:200", "mean_frames", "sync link: the same, mean"},
    {"BM_SyncIdleLink/iterations:20", "link_us", "sync link: an idle frame's cost of the link, us"},
    {"BM_SyncIdleLink/iterations:20", "frame_us", "sync link: a headless frame of a 1 MB generated demo, us"},
    {"BM_SyncIdleLink/iterations:20", "ratio_60fps", "sync link: idle cost / a 60 fps frame", Goal::AtMost, 0.01},
    {"BM_SyncIdleLink/iterations:20", "ratio_frame", "sync link: idle cost / the headless frame"},
});

}  // namespace
