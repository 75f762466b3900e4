/*
 * Runs the music player on a recording library, which logs calls as text, and compares the log
 * with exact lists, so the order of calls counts as much as their arguments. Handles in the log
 * count up over streams and songs together, and a failed open gives 0 without using up a number.
 * The tests keep apart what the player reports about itself and which handles may still reach the
 * library.
 */
#include "sound/sound.h"

#include <gtest/gtest.h>

#include "tests/support/fixtures/recording_sound_library.h"

namespace {

using Calls = std::vector<std::string>;

// Fits only a library's first successful open, since a later one logs a higher handle.
const Calls kOpenStream1 = {"setOutput(2)", "init(44100,32,0)", "streamOpen(music.ogg,8193,0,0)=1",
                            "streamSetSyncCallback(1)"};
// Unlike a stream, a module sets the mixer, between setOutput and init, and registers no end
// callback.
const Calls kLoadSong1 = {"setOutput(2)", "setMixer(4)", "init(44100,32,0)", "songLoad(tune.xm)=1"};

class MusicPlayer : public testing::Test {
protected:
    // Covers the fixture's own library only; a library made inside a test is not checked here.
    void TearDown() override { EXPECT_EQ(library.misuse, Calls{}); }
    // Empties the log as it returns it, so the next expectation sees only the calls made since.
    Calls takeCalls() { return std::exchange(library.calls, {}); }

    // Declared before the player that refers to it: members are destroyed in reverse order, so the
    // library outlives the player.
    RecordingSoundLibrary library;
    TSound sound{library};
};

TEST_F(MusicPlayer, TheExtensionChoosesStreamModuleOrNothing) {
    struct Case {
        const char* name;
        TSound::Kind kind;
    };
    const Case cases[] = {
        {"music.ogg", TSound::kStream},        {"MUSIC.OGG", TSound::kStream},
        {"data/music.Mp3", TSound::kStream},   {"tune.xm", TSound::kModule},
        {"TUNE.S3M", TSound::kModule},         {"a.it", TSound::kModule},
        {"b.Xmz", TSound::kModule},            {"c.mod", TSound::kModule},
        {"track.wav", TSound::kNone},          {"song", TSound::kNone},
        {"music.old/track.ogg", TSound::kNone}, {"a.b.ogg", TSound::kNone},
        {"music.ogg ", TSound::kNone},         {"", TSound::kNone},
    };
    // A fresh player for each row, because a rejected name keeps the fields of the previous load
    // and would show the row before.
    for (const Case& c : cases) {
        RecordingSoundLibrary lib;
        TSound s(lib);
        s.Load(c.name);
        EXPECT_EQ(s.MusicKind(), c.kind) << c.name;
        EXPECT_EQ(s.Loaded(), c.kind != TSound::kNone) << c.name;
        EXPECT_EQ(s.FileName(), c.kind != TSound::kNone ? c.name : "") << c.name;
        EXPECT_EQ(lib.calls.empty(), c.kind == TSound::kNone) << c.name;
    }
}

TEST_F(MusicPlayer, AStreamOpensPlaysPausesAndSeeksOnlyWhileStopped) {
    sound.Load("music.ogg");
    EXPECT_EQ(takeCalls(), kOpenStream1);
    EXPECT_TRUE(library.syncCallback(1, nullptr, 0, library.syncUser));

    sound.SetTime(1500);  // loaded, not playing: seeks
    sound.Pause();        // not playing: nothing
    sound.Play();
    sound.SetTime(0);     // playing: not moved
    sound.Play();         // again: unpause all, play on a free channel
    sound.Pause();
    sound.Pause();
    // Five lines less than the calls above would suggest: the first Pause, the SetTime while
    // playing and the last Pause log nothing, while the second Play repeats both of its calls.
    EXPECT_EQ(takeCalls(), (Calls{"streamSetTime(1,1500)", "setPaused(-3,false)", "streamPlay(-1,1)",
                                  "setPaused(-3,false)", "streamPlay(-1,1)", "setPaused(-3,true)"}));
    EXPECT_FALSE(sound.Playing());
}

TEST_F(MusicPlayer, AModulePlaysAndStopsOnEveryCallAndIsNeverSought) {
    sound.Load("tune.xm");
    EXPECT_EQ(takeCalls(), kLoadSong1);
    EXPECT_EQ(sound.SongHandle(), 1u);
    sound.Play();
    sound.Play();
    sound.SetTime(500);
    sound.Pause();
    sound.Pause();
    // Play and Pause do not look at the playing state for a module, so each call is passed on;
    // only SetTime is dropped.
    EXPECT_EQ(takeCalls(), (Calls{"songPlay(1)", "songPlay(1)", "songStop(1)", "songStop(1)"}));
}

TEST_F(MusicPlayer, NothingLoadedPlaysPausesAndSeeksNothing) {
    sound.Play();
    sound.Pause();
    sound.SetTime(10);
    EXPECT_EQ(library.calls, Calls{});
    EXPECT_FALSE(sound.Playing());
}

TEST_F(MusicPlayer, LoadingTheDemoMusicPausesAndClosesTheLoadingMusic) {
    sound.Load("tune.xm");
    sound.Play();
    sound.Load("music.ogg");  // as the loader does at its end
    sound.Play();             // the first frame
    sound.SetTime(0);         // no seek: already playing
    // The second Load first stops and frees song 1 and closes the library, then sets it up again
    // without setMixer. The stream gets handle 2 because the song took 1.
    EXPECT_EQ(takeCalls(), (Calls{"setOutput(2)", "setMixer(4)", "init(44100,32,0)", "songLoad(tune.xm)=1",
                                  "songPlay(1)", "songStop(1)", "songFree(1)", "close()", "setOutput(2)",
                                  "init(44100,32,0)", "streamOpen(music.ogg,8193,0,0)=2",
                                  "streamSetSyncCallback(2)", "setPaused(-3,false)", "streamPlay(-1,2)"}));
    EXPECT_EQ(sound.FileName(), "music.ogg");
}

TEST_F(MusicPlayer, LoadingTheSameNameTwiceClosesAndReopens) {
    sound.Load("music.ogg");
    sound.Play();
    sound.Load("music.ogg");
    Calls expected = kOpenStream1;
    // The second Load pauses the playing stream before close(), which has no separate call to
    // close the stream; reopening the same name gives handle 2.
    expected.insert(expected.end(), {"setPaused(-3,false)", "streamPlay(-1,1)", "setPaused(-3,true)", "close()",
                                     "setOutput(2)", "init(44100,32,0)", "streamOpen(music.ogg,8193,0,0)=2",
                                     "streamSetSyncCallback(2)"});
    EXPECT_EQ(takeCalls(), expected);
    EXPECT_FALSE(sound.Playing());
}

TEST_F(MusicPlayer, AFailedStreamIsLoadedButNoEmptyHandleReachesTheLibrary) {
    library.failingPaths = {"music.ogg"};
    sound.Load("music.ogg");
    EXPECT_TRUE(sound.Loaded());
    EXPECT_EQ(sound.StreamHandle(), 0u);
    sound.SetTime(100);
    sound.Play();
    sound.Pause();
    // The library stays open after a failed stream, so the calls that pause or unpause everything
    // still go out. Those that need the handle, streamSetSyncCallback, streamSetTime and
    // streamPlay, are left out.
    EXPECT_EQ(takeCalls(), (Calls{"setOutput(2)", "init(44100,32,0)", "streamOpen(music.ogg,8193,0,0)=0",
                                  "setPaused(-3,false)", "setPaused(-3,true)"}));
}

TEST_F(MusicPlayer, AFailedModuleClosesTheLibraryAndLeavesLoadedAsItWas) {
    library.failingPaths = {"tune.xm"};
    sound.Load("tune.xm");
    EXPECT_FALSE(sound.Loaded());
    EXPECT_EQ(sound.FileName(), "tune.xm");
    sound.Play();  // the flag follows, the empty handle stays away from the library
    EXPECT_TRUE(sound.Playing());
    sound.Pause();
    // Load itself closes the library after the failure, so Play and Pause add nothing after
    // close().
    EXPECT_EQ(takeCalls(), (Calls{"setOutput(2)", "setMixer(4)", "init(44100,32,0)", "songLoad(tune.xm)=0",
                                  "close()"}));

    // After a stream was loaded, a failing module leaves Loaded true and describes the module.
    sound.Load("music.ogg");
    sound.Load("tune.xm");
    EXPECT_TRUE(sound.Loaded());
    EXPECT_EQ(sound.MusicKind(), TSound::kModule);
    sound.Play();
    sound.Load("music.ogg");  // nothing left to close twice
    // The first close() ends stream 1, with no pause before it because it never played; the second
    // follows the failed song. The last Load adds no third, although Play had set the playing
    // flag, and its stream gets 2 because the failure used no number.
    EXPECT_EQ(takeCalls(), (Calls{"setOutput(2)", "init(44100,32,0)", "streamOpen(music.ogg,8193,0,0)=1",
                                  "streamSetSyncCallback(1)", "close()", "setOutput(2)", "setMixer(4)",
                                  "init(44100,32,0)", "songLoad(tune.xm)=0", "close()", "setOutput(2)",
                                  "init(44100,32,0)", "streamOpen(music.ogg,8193,0,0)=2",
                                  "streamSetSyncCallback(2)"}));
}

TEST_F(MusicPlayer, AnUnknownNameClosesWhatWasOpenAndKeepsTheOldFields) {
    sound.Load("tune.xm");
    sound.Play();
    sound.Load("track.wav");
    EXPECT_EQ(sound.FileName(), "tune.xm");
    EXPECT_TRUE(sound.Loaded());
    EXPECT_EQ(sound.MusicKind(), TSound::kModule);
    EXPECT_EQ(sound.SongHandle(), 1u);
    // Drops the calls of loading, playing and closing the tune, so that the check below sees only
    // what comes after the close.
    takeCalls();
    // The freed song never reaches the library again.
    sound.Play();
    sound.Pause();
    // Nothing is open by now, so a second unknown name must not close the library again.
    sound.Load("other.wav");
    EXPECT_EQ(takeCalls(), Calls{});

    // The same for a stream: nothing touches the closed library or its stream.
    sound.Load("music.ogg");
    sound.Load("track.wav");
    takeCalls();
    sound.SetTime(5);
    sound.Play();
    sound.Pause();
    EXPECT_EQ(takeCalls(), Calls{});
}

TEST_F(MusicPlayer, DestroyingThePlayerCallsNothingAndLeavesTheLibraryNoPointerToIt) {
    {
        TSound other(library);
        other.Load("music.ogg");
        other.Play();
        // Clears the log inside the scope, so anything found after it comes from the destructor.
        takeCalls();
    }
    EXPECT_EQ(library.calls, Calls{});
    // The stream plays on until the device closes, and its end still calls the callback on the
    // audio thread: nothing it is handed may lead back to the player that is gone.
    EXPECT_EQ(library.syncUser, nullptr);
    EXPECT_TRUE(library.syncCallback(1, nullptr, 0, library.syncUser));
}

}  // namespace
