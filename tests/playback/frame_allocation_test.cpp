// Playing a frame must not allocate once the demo's buffers have grown to fit: the frame loop
// runs as often as the main loop allows. This binary counts every operator new.
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <cstdlib>
#include <new>

#include "tests/support/fixtures/demo_text.h"
#include "playback/demo.h"
#include "playback/load_demo.h"
#include "platform/time/tick.h"
#include "tests/support/fixtures/plugin_calls.h"
#include "tests/support/fixtures/recording_sound_library.h"
#include "tests/support/fixtures/temp_dir.h"

namespace {
std::atomic<long> g_allocations{0};
}  // namespace

// The replacements pair operator new with malloc and operator delete with free; GCC cannot see
// that pairing and warns about free on memory from operator new.
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"
void* operator new(std::size_t size) {
    ++g_allocations;
    if (void* p = std::malloc(size ? size : 1)) return p;
    throw std::bad_alloc();
}
void operator delete(void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }

namespace {

TEST(FrameAllocations, ASteadyFrameAllocatesNothing) {
    TempWorkDir dir;
    installTestPlugin("recorder.so", "a-plug-in-with-a-long-file-name.so");
    installTestPlugin("execute_only.so", "short");
    // Two active scenes and one inactive, lines and texts longer than any short-string buffer,
    // an exit that a later line replaces, and a word that names no plug-in.
    const std::string longName = "a-plug-in-with-a-long-file-name.so";
    DemoText demo{.title = "T", .music = "music.ogg", .loadingText = "wait"};
    demo.scenes = {
        {"First scene",
         {{-2147483647 - 1, 2147483647}, {0, 10}},
         {{.script = {longName + " v[0],1.0,2.0,3.0,4.0", "exit now", "nobody 1"},
           .plugins = {longName},
           .variables = {{"v", {"value-of-a-fair-length"}}},
           .name = "L0"},
          {.script = {"short x"}, .plugins = {"short"}, .name = "L1"}}},
        {"Never", {{900000, 900001}}, {{.script = {"short never"}, .name = "L"}}},
        {"Third", {{0, 2000000}}, {{.script = {"short third with more words than fit anywhere small"}, .name = "L"}}},
    };
    demo.write();
    RecordingSoundLibrary library;
    static uint32_t now = 0;
    TDemo player(library, tickOf(now));
    LoadDemo(player);

    now = 4000000000u;  // close to the tick's wrap
    player.Start();
    for (int i = 0; i < 3; ++i) player.PlayFrame();  // the buffers grow to fit

    const long before = g_allocations.load();
    for (int i = 0; i < 50; ++i) {
        now += 997;  // crosses the wrap
        player.PlayFrame();
    }
    const long during = g_allocations.load() - before;

    EXPECT_EQ(during, 0);
    // The frames did dispatch: each reached both modules.
    EXPECT_GT(callsOf("short", "ExecuteDLL"), 50);
}

}  // namespace
