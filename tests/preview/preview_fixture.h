// preview_fixture.h: a demo played frame by frame under the preview, over a wall tick the test
// steps, with keys pressed between frames.
//
//     PreviewFixture f;
//     f.start(demoText);                          // data/demo.file, rec.so = the recording plug-in
//     std::vector<FrameSeen> seen = f.play({{.keys = {kSpace}}, {}, {}});  // 3 frames, 100 ms apart
//     EXPECT_EQ(seen[2].time, seen[1].time);
#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "tests/support/fixtures/demo_text.h"
#include "playback/demo.h"
#include "tests/support/fixtures/plugin_calls.h"
#include "programs/preview/preview_clock.h"
#include "programs/preview/preview_session.h"
#include "programs/preview/private_modules.h"
#include "tests/support/fixtures/recording_sound_library.h"
#include "tests/support/fixtures/temp_dir.h"

// One frame of a script: the keys pressed before it, then the wall time it is drawn at.
struct FrameStep {
    std::vector<uint32_t> keys = {};
    bool shift = false;
    uint32_t afterMs = 100;  // wall time since the previous frame (since start for the first)
};

// What the recording plug-ins received in one frame.
struct FrameSeen {
    int32_t time = -1;                  // the first setTimeDLL text, as a number; -1: none
    std::vector<std::string> executed;  // the ExecuteDLL texts
    std::vector<PluginCall> calls;      // all of them
};

class PreviewFixture {
public:
    PreviewFixture();
    ~PreviewFixture();

    // Writes the demo, installs the recording plug-in as every name in `plugins`, and loads,
    // prepares and starts it as the player does, with a session over it. The calls made so far
    // are forgotten unless `keepLoadingCalls`.
    void start(const DemoText& demo, const std::vector<std::string>& plugins = {"rec.so"},
               bool keepLoadingCalls = false);
    std::vector<FrameSeen> play(const std::vector<FrameStep>& script);
    // Frames with no key, `count` of them, `stepMs` apart.
    std::vector<FrameSeen> play(int count, uint32_t stepMs = 100);

    TempWorkDir dir;
    PrivateModules modules;  // as the preview loads plug-ins: from private copies
    uint32_t wall = 50000;  // the wall tick the clock reads
    RecordingSoundLibrary library;
    SoundLibrary* sound = &library;    // what the demo plays its music through
    PreviewClock clock{tickOf(wall)};
    std::unique_ptr<TDemo> demo;
    std::unique_ptr<PreviewSession> session;
    std::vector<std::string> said;  // what the session told the author
    std::string sessionFile = "data/demo.file";  // what the session reads again
    std::function<void()> beforeEachFrame;  // after the session's own beforeFrame, as the preview's hook runs
};

