// Playing a frame must not allocate once the demo's buffers have grown to fit: the frame loop
// runs as often as the main loop allows. This binary counts every operator new.
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <cstdlib>
#include <new>

#include "playback/demo.h"
#include "playback/load_demo.h"
#include "platform/tick.h"
#include "plugin_calls.h"
#include "recording_sound_library.h"
#include "temp_dir.h"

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
    writeFile("data/demo.file",
              "T\nmusic.ogg\n\nwait\n\n3\n"
              "First scene\n2\n-2147483648\n2147483647\n0\n10\n2\n"
              "L0\n1\n0\n0\n0\nv\n\nvalue-of-a-fair-length\n\n\n\n\n\n\n"
              "2\na-plug-in-with-a-long-file-name.so v[0],1.0,2.0,3.0,4.0\nexit now\nnobody 1\n"
              "0\na-plug-in-with-a-long-file-name.so\n-1\n"
              "L1\n0\n0\nshort x\n0\nshort\n-1\n"
              "Never\n1\n900000\n900001\n1\nL\n0\n0\nshort never\n-1\n-1\n"
              "Third\n1\n0\n2000000\n1\nL\n0\n0\nshort third with more words than fit anywhere small\n-1\n-1\n");
    RecordingSoundLibrary library;
    TDemo demo(library);
    LoadDemo(demo);

    static uint32_t now = 0;
    SetTickSource([](void*) { return now; }, nullptr);
    now = 4000000000u;  // close to the tick's wrap
    demo.Start();
    for (int i = 0; i < 3; ++i) demo.PlayFrame();  // the buffers grow to fit

    const long before = g_allocations.load();
    for (int i = 0; i < 50; ++i) {
        now += 997;  // crosses the wrap
        demo.PlayFrame();
    }
    const long during = g_allocations.load() - before;
    SetTickSource(nullptr, nullptr);

    EXPECT_EQ(during, 0);
    // The frames did dispatch: each reached both modules.
    const auto calls = readPluginCalls();
    EXPECT_GT(std::count_if(calls.begin(), calls.end(),
                            [](const PluginCall& c) { return c.entry == "ExecuteDLL" && c.module == "short"; }),
              50);
}

}  // namespace
