// Music that a reloaded demo names anew, opened by the music player and put at the demo's time by
// the preview once the player's next frame starts it; pulled from the real library without a device.
#include <gtest/gtest.h>

#include "tests/audio/audio_test_support.h"
#include "platform/audio/pull_output.h"
#include "platform/audio/sdl_sound_library.h"
#include "tests/preview/preview_fixture.h"
#include "tests/support/fixtures/temp_dir.h"

namespace {

TEST(PreviewMusicReload, MusicThatAReloadedDemoNamesStartsAtTheDemosTime) {
    SdlSoundLibrary lib(SdlSoundLibrary::Output::Pull);
    PreviewFixture f;
    f.sound = &lib;
    copyClip("clip_44100_2.ogg", "first.ogg");
    copyClip("clip_48000_2.ogg", "second.ogg");
    DemoText demo;
    demo.music = "first.ogg";
    demo.scenes = {{.blocks = {{0, 1000}}, .layers = {{.script = {"rec.so a"}, .plugins = {"rec.so"}}}}};
    f.start(demo);
    f.play(2);  // the first frame starts the music
    f.session->seekTo(1500);
    EXPECT_NEAR(static_cast<double>(PullOutput(lib).streamTimeMs(f.demo->music().StreamHandle())), 1500, 5);

    demo.music = "second.ogg";
    writeFile("data/demo.file", demo.text());
    f.session->reloadDemo();
    f.play({{.afterMs = 0}, {.afterMs = 0}});  // the music player starts it, then the session places it
    EXPECT_EQ(f.demo->music().FileName(), "second.ogg");
    EXPECT_TRUE(f.demo->music().Playing());
    EXPECT_NEAR(static_cast<double>(PullOutput(lib).streamTimeMs(f.demo->music().StreamHandle())), 1500, 5);
}

}  // namespace
