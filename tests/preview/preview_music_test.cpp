// The preview's music control on the real sound library, pulled without a device: seeks and
// pauses reach the stream or song below the music player, whose state never changes.
#include <gtest/gtest.h>

#include "audio_test_support.h"
#include "preview_fixture.h"
#include "preview_music.h"
#include "sound/sound.h"
#include "temp_dir.h"

namespace {

class PreviewMusicTest : public testing::Test {
protected:
    TempWorkDir dir;
    SdlSoundLibrary lib{SdlSoundLibrary::Output::Pull};
    TSound sound{lib};
    PreviewMusic music{&lib};
};

TEST_F(PreviewMusicTest, AModuleSeeksInSecondsAndPausesOnItsChannel) {
    writeTune("music/tune.xm", ModuleFormat::Xm, 3.0);
    sound.Load("music/tune.xm");
    sound.Play();
    renderMs(lib, 300);
    const SoundSong song = sound.SongHandle();

    music.Seek(sound, 1200, false);
    EXPECT_NEAR(lib.songPosition(song), 1.2, 0.121);  // to a row of the tune, which lasts 0.12 s
    music.SetPaused(sound, true);
    const double held = lib.songPosition(song);
    EXPECT_TRUE(allZero(renderMs(lib, 200)));
    EXPECT_EQ(lib.songPosition(song), held);
    music.Seek(sound, 600, true);  // a seek while paused stays paused
    EXPECT_TRUE(allZero(renderMs(lib, 200)));
    music.SetPaused(sound, false);
    EXPECT_FALSE(allZero(renderMs(lib, 300)));
    EXPECT_NEAR(lib.songPosition(song), 0.9, 0.121);
    EXPECT_TRUE(sound.Playing());
}

TEST_F(PreviewMusicTest, AStreamSeeksInMillisecondsAndPlaysAgainFromASeekAfterItsEnd) {
    copyClip("clip_44100_2.ogg", "music/clip.ogg");  // 2 s of silence, then 1 s of tone
    sound.Load("music/clip.ogg");
    sound.Play();
    const SoundStream stream = sound.StreamHandle();

    music.Seek(sound, 2500, false);
    EXPECT_NEAR(static_cast<double>(lib.streamTimeMs(stream)), 2500, 5);
    music.SetPaused(sound, true);
    EXPECT_TRUE(allZero(renderMs(lib, 200)));
    music.SetPaused(sound, false);
    EXPECT_GT(peak(renderMs(lib, 200)), 0.3);  // the tone

    renderMs(lib, 1000);  // to its end: the channel is free
    ASSERT_EQ(lib.channelOf(stream), -1);
    music.Seek(sound, 2000, false);
    EXPECT_GE(lib.channelOf(stream), 0);
    EXPECT_NEAR(static_cast<double>(lib.streamTimeMs(stream)), 2000, 5);
    EXPECT_TRUE(sound.Playing());
}

TEST(PreviewMusicReload, MusicThatAReloadedDemoNamesStartsAtTheDemosTime) {
    SdlSoundLibrary lib(SdlSoundLibrary::Output::Pull);
    PreviewFixture f;
    f.sound = f.musicControl = &lib;
    copyClip("clip_44100_2.ogg", "first.ogg");
    copyClip("clip_48000_2.ogg", "second.ogg");
    DemoText demo;
    demo.music = "first.ogg";
    demo.scenes = {{.blocks = {{0, 1000}}, .layers = {{.script = {"rec.so a"}, .plugins = {"rec.so"}}}}};
    f.start(demo);
    f.play(2);  // the first frame starts the music
    f.session->SeekTo(1500);
    EXPECT_NEAR(static_cast<double>(lib.streamTimeMs(f.demo->Sound.StreamHandle())), 1500, 5);

    demo.music = "second.ogg";
    writeFile("data/demo.file", demo.text());
    f.session->ReloadDemo();
    f.play({{.afterMs = 0}, {.afterMs = 0}});  // the music player starts it, then the session places it
    EXPECT_EQ(f.demo->Sound.FileName(), "second.ogg");
    EXPECT_TRUE(f.demo->Sound.Playing());
    EXPECT_NEAR(static_cast<double>(lib.streamTimeMs(f.demo->Sound.StreamHandle())), 1500, 5);
}

}  // namespace
