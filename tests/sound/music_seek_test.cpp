// The music player's pause and seek on the real sound library, pulled without a device: they
// reach the stream or song, and the music player's playing state never changes.
#include <gtest/gtest.h>

#include "tests/audio/audio_test_support.h"
#include "platform/audio/pull_output.h"
#include "platform/audio/sdl_sound_library.h"
#include "tests/support/fixtures/recording_sound_library.h"
#include "sound/sound.h"
#include "tests/support/fixtures/temp_dir.h"

namespace {

class MusicPlayerSeek : public testing::Test {
protected:
    TempWorkDir dir;
    SdlSoundLibrary lib{SdlSoundLibrary::Output::Pull};
    TSound sound{lib};
};

TEST_F(MusicPlayerSeek, AModuleSeeksInSecondsAndPausesOnItsChannel) {
    writeTune("music/tune.xm", ModuleFormat::Xm, 3.0);
    sound.Load("music/tune.xm");
    sound.Play();
    renderMs(lib, 300);
    const SoundSong song = sound.SongHandle();

    sound.Seek(1200, false);
    EXPECT_NEAR(PullOutput(lib).songPosition(song), 1.2, 0.121);  // to a row of the tune, which lasts 0.12 s
    sound.SetPaused(true);
    const double held = PullOutput(lib).songPosition(song);
    EXPECT_TRUE(allZero(renderMs(lib, 200)));
    EXPECT_EQ(PullOutput(lib).songPosition(song), held);
    sound.Seek(600, true);  // a seek while paused stays paused
    EXPECT_TRUE(allZero(renderMs(lib, 200)));
    sound.SetPaused(false);
    EXPECT_FALSE(allZero(renderMs(lib, 300)));
    EXPECT_NEAR(PullOutput(lib).songPosition(song), 0.9, 0.121);
    EXPECT_TRUE(sound.Playing());
}

TEST_F(MusicPlayerSeek, AStreamSeeksInMillisecondsAndPlaysAgainFromASeekAfterItsEnd) {
    copyClip("clip_44100_2.ogg", "music/clip.ogg");  // 2 s of silence, then 1 s of tone
    sound.Load("music/clip.ogg");
    sound.Play();
    const SoundStream stream = sound.StreamHandle();

    sound.Seek(2500, false);
    EXPECT_NEAR(static_cast<double>(PullOutput(lib).streamTimeMs(stream)), 2500, 5);
    sound.SetPaused(true);
    EXPECT_TRUE(allZero(renderMs(lib, 200)));
    sound.SetPaused(false);
    EXPECT_GT(peak(renderMs(lib, 200)), 0.3);  // the tone

    renderMs(lib, 1000);  // to its end: the channel is free
    ASSERT_EQ(lib.channelOf(stream), -1);
    sound.Seek(2000, false);
    EXPECT_GE(lib.channelOf(stream), 0);
    EXPECT_NEAR(static_cast<double>(PullOutput(lib).streamTimeMs(stream)), 2000, 5);
    EXPECT_TRUE(sound.Playing());
}

TEST(MusicPlayerSeekCalls, ReachOnlyMusicThatPlaysAndLeaveThePlayersStateAlone) {
    struct Case {
        const char* file;
        bool play;
        std::vector<std::string> calls;  // of Seek(1500, true)
    };
    const Case cases[] = {
        {"music.ogg", false, {}},
        {"music.ogg", true, {"channelOf(1)", "streamSetTime(1,1500)", "channelOf(1)", "setPaused(0,true)"}},
        {"tune.xm", true, {"songSetPosition(1,1.500000)", "channelOf(1)", "setPaused(0,true)"}},
        {"missing.ogg", true, {}},  // the stream did not open: no handle reaches the library
    };
    for (const Case& c : cases) {
        RecordingSoundLibrary library;
        library.failingPaths = {"missing.ogg"};
        TSound sound(library);
        sound.Load(c.file);
        if (c.play) sound.Play();
        library.calls.clear();
        sound.Seek(1500, true);
        EXPECT_EQ(library.calls, c.calls) << c.file << (c.play ? " playing" : "");
        EXPECT_EQ(sound.Playing(), c.play) << c.file;
        EXPECT_TRUE(library.misuse.empty()) << c.file;
    }
}

}  // namespace
