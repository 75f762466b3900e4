// playDemo on a hidden surface (an OpenGL test window that is never shown): what a program's hooks
// see and when, how its report is named, and how each way of ending comes out of it.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

#include "tests/support/fixtures/demo_text.h"
#include "tests/support/displays/gl_test_window.h"
#include "platform/audio/sdl_sound_library.h"
#include "playback/demo.h"
#include "playback/load_demo.h"
#include "playback/window/play_demo.h"
#include "tests/support/fixtures/plugin_calls.h"
#include "tests/support/processes/stderr_capture.h"
#include "tests/support/fixtures/temp_dir.h"

namespace {

constexpr const char* kProgram = "vantor2-test";


// Fills one PlayDesc that the tests alter. Its hooks append to seen, so a test compares the order
// of calls as a list of strings. The demo's clock is now, which moves only in beforeFrame, 100 ms
// a frame, so demo times are exact.
class PlayHidden : public ::testing::Test {
protected:
    PlayHidden() {
        installTestPlugin("recorder.so", "rec.so");
        // An empty string means the surface opened; otherwise the window's own error text is
        // handed on.
        desc.hidden.open = [this](int32_t, int32_t) { return gl.ok() ? std::string() : gl.error(); };
        desc.hidden.deviceContext = [this] { return gl.deviceContext(); };
        desc.sound = &sound;
        desc.tick = tickOf(now);
        desc.report.program = kProgram;
        desc.hooks.started = [this](TDemo& demo) {
            seen.push_back("started at " + std::to_string(demo.time()) + (demo.prepared() ? ", prepared" : ""));
            return true;
        };
        desc.hooks.beforeFrame = [this](TDemo&) {
            now += 100;
            seen.push_back("before " + std::to_string(now));
        };
        desc.hooks.frameDrawn = [this](TDemo& demo) {
            seen.push_back("drawn " + std::to_string(demo.time()));
            return true;
        };
        // 7 differs from the 1 of a failed play, so a test can tell that the result came from this
        // hook.
        desc.hooks.finished = [this] {
            seen.push_back("finished");
            return 7;
        };
    }

    TempWorkDir dir;
    GLTestWindow gl;  // the surface, never shown
    SdlSoundLibrary sound{SdlSoundLibrary::Output::Pull};
    uint32_t now = 1000;
    // Its hooks hold this and it points at sound, so it is declared after sound, and a copy of it
    // still writes to the same seen.
    PlayDesc desc;
    std::vector<std::string> seen;
};

TEST_F(PlayHidden, RunsTheHooksAroundEachFrameUntilTheDemoEndsAndReturnsWhatFinishedSays) {
    // The clock starts at 1000, so the frames fall at 100, 200 and 300 ms; the third is the first
    // past 250, and it is still drawn before finished runs.
    DemoText().scene("Run", 0, 20, {"rec.so a"}, {"rec.so"}).scene("End", 25, 100, {"exit now"}, {"rec.so"}).write();
    StderrCapture capture;
    EXPECT_EQ(playDemo(desc), 7);
    // Blocks are in hundredths: the exit line runs from 250 ms on.
    EXPECT_EQ(seen, (std::vector<std::string>{"started at 0, prepared", "before 1100", "drawn 100", "before 1200",
                                              "drawn 200", "before 1300", "drawn 300", "finished"}));
    EXPECT_EQ(capture.take(), "");
}

TEST_F(PlayHidden, TheEndedHookKeepsTheFramesGoingAndFrameDrawnEndsThem) {
    DemoText().scene("End", 0, 100, {"exit now"}, {"rec.so"}).write();
    int ends = 0;
    // The exit line is active from time 0, so each frame reports an end; true plays on, and the
    // third call returns false.
    desc.hooks.ended = [&](TDemo&) { return ++ends < 3; };
    EXPECT_EQ(playDemo(desc), 7);
    EXPECT_EQ(ends, 3) << "the third end is not kept going";

    seen.clear();
    ends = 0;
    // With ended always true the exit line cannot stop the play, which leaves frameDrawn: its
    // second call returns false, and finished still runs.
    desc.hooks.ended = [](TDemo&) { return true; };
    desc.hooks.frameDrawn = [&](TDemo&) { return ++ends < 2; };
    EXPECT_EQ(playDemo(desc), 7);
    EXPECT_EQ(ends, 2);
    EXPECT_EQ(seen.back(), "finished");
}

TEST_F(PlayHidden, AnErrorBeforeTheFramesIsSaidUnderTheProgramsNameAndEndsWithOne) {
    // What the reader itself says about the broken file (a scene count that is no number).
    DemoText demoText;
    demoText.scene("Run", 0, 20, {"rec.so a"}, {"rec.so"});
    std::string text = demoText.text();
    // Starting at the first blank line passes over the text before it; without one, the second
    // find starts at npos and fails too.
    const size_t count = text.find("\n1\n", text.find("\n\n"));  // the scene count after the header
    ASSERT_NE(count, std::string::npos) << text;
    writeFile("data/demo.file", text.replace(count, 3, "\nseven\n"));
    std::string readerSays;
    {
        SdlSoundLibrary other{SdlSoundLibrary::Output::Pull};
        TDemo demo(other);
        try {
            LoadDemo(demo);
        } catch (const DemoFileError& error) {
            readerSays = error.what();
        }
    }
    ASSERT_FALSE(readerSays.empty());

    struct Case {
        const char* what;
        std::function<void(PlayDesc&)> change;
        std::string message;  // said on standard error, behind the program's name
    };
    // The broken file is on disk in both cases: the second expects only its own message, so
    // prepare must run before the demo is read.
    const std::vector<Case> cases = {
        {"a broken demo file", [](PlayDesc&) {}, readerSays},
        {"the program's own set-up", [](PlayDesc& d) { d.prepare = [](PlayDesc&) { throw std::runtime_error("no output"); }; },
         "no output"},
    };
    for (const Case& c : cases) {
        PlayDesc d = desc;
        c.change(d);
        seen.clear();
        StderrCapture capture;
        EXPECT_EQ(playDemo(d), 1) << c.what;
        EXPECT_EQ(capture.take(), kProgram + (": " + c.message) + "\n") << c.what;
        // front() is evaluated only when the check fails, so it is never called on an empty
        // vector.
        EXPECT_TRUE(seen.empty()) << c.what << ": " << seen.front();
    }
}

TEST_F(PlayHidden, StartedSayingNoEndsBeforeAnyFrameAndTheStaleNoteComesFirst) {
    DemoText().scene("Run", 0, 20, {"rec.so a"}, {"rec.so"}).write();
    writeFile("demo.toml", "");
    std::filesystem::last_write_time("demo.toml", std::filesystem::last_write_time("data/demo.file") + std::chrono::hours(1));
    desc.hooks.started = [this](TDemo&) {
        seen.push_back("started");
        return false;
    };
    StderrCapture capture;
    EXPECT_EQ(playDemo(desc), 1);
    EXPECT_EQ(seen, std::vector<std::string>{"started"});
    EXPECT_EQ(capture.take(), "vantor2-test: data/demo.file is older than demo.toml: run vantor2-demo build demo.toml\n");

    // The same capture serves again: take() has emptied it, so only what the second play writes
    // would show.
    desc.report.staleNote = false;
    EXPECT_EQ(playDemo(desc), 1);
    EXPECT_EQ(capture.take(), "");
}

}  // namespace
