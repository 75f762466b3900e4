// The music player's streamLength: the open stream's length as the library that opened it knows
// it, the same number ProbeMusicFile finds by decoding the file, wherever the stream has got to;
// and no closed or empty handle reaches the library for it.
#include <gtest/gtest.h>

#include "tests/audio/audio_test_support.h"
#include "platform/audio/music_probe.h"
#include "platform/audio/sdl_sound_library.h"
#include "tests/support/fixtures/recording_sound_library.h"
#include "sound/sound.h"
#include "tests/support/fixtures/temp_dir.h"

namespace {

TEST(MusicLength, AnOpenStreamIsAsLongAsTheProbeOfItsFileSays) {
    struct Case {
        const char* clip;
        const char* path;
        void (*move)(TSound&, SdlSoundLibrary&);  // where the stream has got to when asked
    };
    const Case cases[] = {
        {"clip_44100_2.ogg", "music/clip.ogg", [](TSound&, SdlSoundLibrary&) {}},
        {"clip_48000_2.ogg", "clip.ogg", [](TSound& s, SdlSoundLibrary& lib) { s.Play(); renderMs(lib, 700); }},
        {"clip_22050_1.mp3", "clip.mp3", [](TSound& s, SdlSoundLibrary& lib) { s.Play(); renderMs(lib, 3500); }},
        {"clip_44100_2.mp3", "tagged.mp3", [](TSound& s, SdlSoundLibrary&) { s.Play(); s.Seek(2500, true); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        TempWorkDir dir;
        copyClip(c.clip, c.path);
        SdlSoundLibrary lib(SdlSoundLibrary::Output::Pull);
        TSound sound(lib);
        sound.Load(c.path);
        c.move(sound, lib);
        const double probed = ProbeMusicFile(c.path).seconds;
        EXPECT_NEAR(probed, kClipEndMs / 1000, 0.06);
        EXPECT_EQ(sound.streamLength(), probed);  // the capture's end is worked out from it
    }
}

TEST(MusicLength, WhatIsNoOpenStreamHasNoLength) {
    TempWorkDir dir;
    copyClip("clip_44100_2.ogg", "clip.ogg");
    writeTune("tune.xm", ModuleFormat::Xm, 2.0);
    SdlSoundLibrary lib(SdlSoundLibrary::Output::Pull);
    TSound sound(lib);
    EXPECT_EQ(sound.streamLength(), 0) << "nothing loaded";
    sound.Load("missing.ogg");
    EXPECT_EQ(sound.streamLength(), 0) << "a stream that did not open";
    sound.Load("clip.ogg");
    const SoundStream stream = sound.StreamHandle();
    EXPECT_GT(lib.streamLength(stream), 0);
    sound.Load("tune.xm");  // closes the library, and the stream with it
    EXPECT_EQ(sound.streamLength(), 0) << "a module";
    EXPECT_EQ(lib.streamLength(stream), 0) << "a closed stream";
    EXPECT_EQ(lib.streamLength(0), 0);
}

TEST(MusicLengthCalls, OnlyAnOpenStreamIsAsked) {
    struct Case {
        const char* file;
        std::vector<std::string> calls;
        double seconds;
    };
    const Case cases[] = {
        {"music.ogg", {"streamLength(1)"}, 93.5},
        {"missing.ogg", {}, 0},
        {"tune.xm", {}, 0},
        {"", {}, 0},
    };
    for (const Case& c : cases) {
        RecordingSoundLibrary library;
        library.failingPaths = {"missing.ogg"};
        library.streamSeconds = 93.5;
        TSound sound(library);
        sound.Load(c.file);
        library.calls.clear();
        EXPECT_EQ(sound.streamLength(), c.seconds) << c.file;
        EXPECT_EQ(library.calls, c.calls) << c.file;
        EXPECT_TRUE(library.misuse.empty()) << c.file;
    }
}

}  // namespace
