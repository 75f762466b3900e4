// An hour of demo time played at full speed over a replaced clock: the demo must neither grow in
// memory after its first minute nor jump in time when the 32-bit tick wraps half-way through.
//
// Its own test binary, because it counts every operator new and delete of the process.
#include <gtest/gtest.h>

#include <atomic>
#include <cstdlib>
#include <malloc.h>
#include <new>

#include "tests/support/fixtures/demo_text.h"
#include "playback/demo.h"
#include "platform/modules/module_loader.h"
#include "platform/time/tick.h"
#include "tests/support/fixtures/recording_sound_library.h"
#include "tests/support/fixtures/temp_dir.h"
#include "tests/support/processes/under_asan.h"

namespace {
std::atomic<long long> g_liveBytes{0};
std::atomic<long long> g_allocations{0};

// Everything malloc holds for the process, plug-ins and libraries included. The sanitizers have
// an allocator of their own, which this cannot see.
long long mallocInUse() {
#ifdef VANTOR_UNDER_ASAN
    return 0;
#else
    const struct mallinfo2 info = mallinfo2();
    return static_cast<long long>(info.uordblks + info.hblkhd);  // arena chunks and mmapped blocks
#endif
}
}  // namespace

// gcc cannot tell that these replace the operators that the free() pairs with.
#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"
#endif

void* operator new(size_t size) {
    void* p = std::malloc(size ? size : 1);
    if (!p) throw std::bad_alloc();
    g_liveBytes += static_cast<long long>(malloc_usable_size(p));
    ++g_allocations;
    return p;
}
void* operator new[](size_t size) { return operator new(size); }
void operator delete(void* p) noexcept {
    if (!p) return;
    g_liveBytes -= static_cast<long long>(malloc_usable_size(p));
    std::free(p);
}
void operator delete[](void* p) noexcept { operator delete(p); }
void operator delete(void* p, size_t) noexcept { operator delete(p); }
void operator delete[](void* p, size_t) noexcept { operator delete(p); }

namespace {

struct Figures {  // what counter.so exports through CounterFigures
    long long init, controller, time, block, execute;
    long long timeSteps, minStep, maxStep, lastTime;
};

// Four scenes that take turns over the hour (times in hundredths of a second); the last one
// ends the demo at 60:00.00.
const DemoText kHourDemo{
    .title = "Long run",
    .music = "music.ogg",
    .loadingText = "Please wait",
    .scenes = {
        // Intro, the first minute: one layer with a variable of two slots.
        {"Intro", {{0, 6000}},
         {{.script = {"counter speed[0],speed[1]", "counter spin"}, .plugins = {"counter"},
           .variables = {{"speed", {"2.5", "4"}}}, .name = "Intro layer"}}},
        // Main, from 50 s to the end in two blocks, two layers.
        {"Main", {{5000, 180000}, {180001, 359999}},
         {{.script = {"counter back"}, .name = "Back"}, {.script = {"counter front"}, .name = "Front"}}},
        // Overlay, the whole hour and beyond.
        {"Overlay", {{-100, 400000}}, {{.script = {"counter overlay"}, .name = "Overlay layer"}}},
        // End, from 60:00.00.
        {"End", {{360000, 360100}}, {{.script = {"exit now"}, .name = "End layer"}}},
    }};

uint32_t g_tick = 0;

TEST(LongRun, AnHourOfDemoTimeWrapsTheTickWithoutAJumpOrAnyGrowth) {
    TempWorkDir dir;
    installTestPlugin("counter.so", "counter");
    kHourDemo.write();
    // The tick wraps 30 minutes into the demo.
    constexpr uint32_t kStartTick = 0xFFFFFFFFu - 1'800'000u + 1u;
    constexpr int32_t kStep = 1;  // milliseconds of demo time per frame
    constexpr int32_t kMinute = 60'000;
    constexpr int32_t kEnd = 3'599'995;  // the first millisecond that rounds to 60:00.00

    RecordingSoundLibrary library;
    TDemo demo(library, tickOf(g_tick));
    demo.AddScene("New Scene");
    demo.LoadHeader("data/demo.file");
    demo.LoadFromFile("data/demo.file");
    ASSERT_EQ(demo.SceneCount(), 4);
    ASSERT_EQ(demo.plugins().ModuleCount(), 1);
    const auto figuresOf = reinterpret_cast<const Figures* (*)()>(
        ModuleSymbol(demo.plugins().Modules()[0]->Handle, "CounterFigures"));
    ASSERT_NE(figuresOf, nullptr);
    const Figures& figures = *figuresOf();

    g_tick = kStartTick;
    demo.Prepare();
    demo.Start();

    long long liveAtMinute1 = 0, allocationsAtMinute1 = 0, mallocAtMinute1 = 0;
    int32_t expected = 0, firstJump = -1, endedAt = -1;
    bool wrapped = false;
    while (expected < kEnd + kMinute) {  // ends at the exit line, or fails a minute past it
        const uint32_t before = g_tick;
        g_tick += kStep;
        expected += kStep;
        wrapped = wrapped || g_tick < before;
        const bool goesOn = demo.PlayFrame();
        if (demo.time() != expected && firstJump < 0) firstJump = expected;
        if (expected == kMinute) {
            liveAtMinute1 = g_liveBytes;
            allocationsAtMinute1 = g_allocations;
            mallocAtMinute1 = mallocInUse();
        }
        if (!goesOn) {
            endedAt = expected;
            break;
        }
    }
    const long long liveAtMinute60 = g_liveBytes, allocationsAtMinute60 = g_allocations;
    const long long mallocAtMinute60 = mallocInUse();

    EXPECT_TRUE(wrapped);
    EXPECT_EQ(firstJump, -1) << "demo time first left the tick at " << firstJump << " ms";
    EXPECT_EQ(endedAt, kEnd);
    // The plug-in saw the same: the time never went back and never moved more than one step.
    EXPECT_EQ(figures.minStep, 0);
    EXPECT_EQ(figures.maxStep, kStep);
    EXPECT_EQ(figures.time, 4LL * kEnd / kStep);  // four scenes a frame
    EXPECT_GT(figures.execute, 3LL * kEnd / kStep);
    // Nothing of the process was allocated after the first minute, let alone kept.
    EXPECT_EQ(liveAtMinute60, liveAtMinute1);
    EXPECT_EQ(allocationsAtMinute60, allocationsAtMinute1);
    EXPECT_EQ(mallocAtMinute60, mallocAtMinute1);
    std::printf("long run: %d frames of %d ms; live operator-new bytes %lld at minute 1, %lld at minute 60; "
                "%lld allocations after minute 1; malloc in use %lld at minute 1, %lld at minute 60\n",
                kEnd / kStep, kStep, liveAtMinute1, liveAtMinute60, allocationsAtMinute60 - allocationsAtMinute1,
                mallocAtMinute1, mallocAtMinute60);
}

}  // namespace
