// The example's music files, as checked in, play through the player's sound library: the demo
// music lasts as long as the demo and grows from a quiet pad to the full band; the loading
// module sounds at once.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "platform/audio/pull_output.h"
#include "platform/audio/sdl_sound_library.h"

namespace {

constexpr int kRate = 44100;

// Root mean square of the next 'seconds' of the mix.
double loudness(SdlSoundLibrary& lib, double seconds) {
    const int frames = int(seconds * kRate);
    std::vector<float> mix(2 * size_t(frames));
    PullOutput(lib).render(mix.data(), frames);
    double sum = 0;
    for (float s : mix) sum += double(s) * s;
    return std::sqrt(sum / double(mix.size()));
}

TEST(ExampleMedia, DemoMusicLastsTheDemoAndBuildsUp) {
    SdlSoundLibrary lib(SdlSoundLibrary::Output::Pull);
    ASSERT_TRUE(lib.init(kRate, 32, 0));
    const SoundStream music = lib.streamOpen(EXAMPLE_DATA "/music.ogg", kSoundLoopOff | kSound2D, 0, 0);
    ASSERT_NE(music, 0u);
    int ended = 0;
    lib.streamSetSyncCallback(music, [](SoundStream, void*, int, void* user) { ++*static_cast<int*>(user); return true; }, &ended);
    ASSERT_GE(lib.streamPlay(kSoundChannelFree, music), 0);

    std::vector<double> perBar;  // two-second bars
    double seconds = 0;
    while (!ended && seconds < 60) {
        perBar.push_back(loudness(lib, 2.0));
        seconds += 2.0;
    }
    EXPECT_EQ(ended, 1);
    EXPECT_NEAR(seconds, 46, 2) << "the music ends with the demo";
    ASSERT_GE(perBar.size(), 20u);
    for (size_t bar = 0; bar + 1 < perBar.size(); ++bar) EXPECT_GT(perBar[bar], 0.005) << "bar " << bar;
    EXPECT_GT(perBar[14], 2 * perBar[1]) << "the full band is louder than the opening pad";
}

TEST(ExampleMedia, LoadingModuleSoundsAtOnce) {
    SdlSoundLibrary lib(SdlSoundLibrary::Output::Pull);
    ASSERT_TRUE(lib.init(kRate, 32, 0));
    const SoundSong song = lib.songLoad(EXAMPLE_DATA "/loading.xm");
    ASSERT_NE(song, 0u);
    ASSERT_TRUE(lib.songPlay(song));
    EXPECT_GT(loudness(lib, 1.0), 0.01);
}

}  // namespace
