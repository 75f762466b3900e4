// Modules through the pull interface: each kind sounds, repeats at its end at the mix rate, and
// stops, restarts and frees on request.
#include <gtest/gtest.h>

#include <cmath>

#include "tests/audio/audio_test_support.h"
#include "tests/support/fixtures/temp_dir.h"
#include "platform/audio/pull_output.h"

namespace {

enum class Container { Mod, Xm, Xmz };

struct SongCase {
    const char* name;  // the file name; its extension need not match the content
    Container content;
    int mixRate;
};

class SongTest : public testing::TestWithParam<SongCase> {
protected:
    void SetUp() override {
        ASSERT_TRUE(lib.init(GetParam().mixRate, 32, 0));
        Container c = GetParam().content;
        ModuleSong tune = ComposeTune({.seconds = 2.5});
        seconds = SongSeconds(tune);
        std::string bytes = WriteModule(tune, c == Container::Mod ? ModuleFormat::Mod : ModuleFormat::Xm);
        writeFile(GetParam().name, c == Container::Xmz ? PackXmz(bytes, "tune.xm") : bytes);
    }
    long frames(double s) const { return std::lround(s * GetParam().mixRate); }

    TempWorkDir dir;
    SdlSoundLibrary lib{SdlSoundLibrary::Output::Pull};
    double seconds = 0;
};

TEST_P(SongTest, SoundsAndRepeatsFromItsStartAtItsEnd) {
    SoundSong song = lib.songLoad(GetParam().name);
    ASSERT_NE(song, 0u);
    ASSERT_TRUE(lib.songPlay(song));
    std::vector<float> mix = renderMs(lib, 1000 * (seconds + 0.6));
    long window = frames(0.5);
    double level = rms(mix, 0, window);
    EXPECT_GT(level, 0.05);

    // One pass lasts exactly the song's length at the mix rate: the next pass matches the first
    // there, and not a little earlier or later.
    long end = frames(seconds);
    EXPECT_LT(rmsDifference(mix, end, mix, 0, window), 0.05 * level);
    EXPECT_GT(rmsDifference(mix, end - frames(0.02), mix, 0, window), 0.3 * level);
    EXPECT_GT(rmsDifference(mix, end + frames(0.02), mix, 0, window), 0.3 * level);
    EXPECT_GE(lib.channelOf(song), 0);
}

TEST_P(SongTest, StopSilencesAndPlayStartsFromTheBeginning) {
    SoundSong song = lib.songLoad(GetParam().name);
    ASSERT_TRUE(lib.songPlay(song));
    std::vector<float> start = renderMs(lib, 500);
    ASSERT_TRUE(lib.songStop(song));
    EXPECT_TRUE(allZero(renderMs(lib, 100)));
    EXPECT_EQ(lib.channelOf(song), -1);

    ASSERT_TRUE(lib.songPlay(song));
    std::vector<float> again = renderMs(lib, 500);
    EXPECT_LT(rmsDifference(again, 0, start, 0, frames(0.5)), 0.01 * rms(start, 0, frames(0.5)));

    // Playing while it plays also starts it over, on the same channel.
    int channel = lib.channelOf(song);
    ASSERT_TRUE(lib.songPlay(song));
    EXPECT_EQ(lib.channelOf(song), channel);
    again = renderMs(lib, 500);
    EXPECT_LT(rmsDifference(again, 0, start, 0, frames(0.5)), 0.01 * rms(start, 0, frames(0.5)));
}

TEST_P(SongTest, APositionSetInSecondsPlaysOnFromThereAndIsReadBack) {
    SoundSong song = lib.songLoad(GetParam().name);
    ASSERT_TRUE(lib.songPlay(song));
    renderMs(lib, 300);
    EXPECT_NEAR(PullOutput(lib).songPosition(song), 0.3, 0.01);

    ASSERT_TRUE(lib.songSetPosition(song, 1.2));
    EXPECT_NEAR(PullOutput(lib).songPosition(song), 1.2, 0.01);
    EXPECT_GT(rms(renderMs(lib, 500), 0, frames(0.5)), 0.0);
    EXPECT_NEAR(PullOutput(lib).songPosition(song), 1.7, 0.01);
    // Backwards too, to a row: the generated tune's rows last 0.12 s, and 0.4 s falls in one.
    ASSERT_TRUE(lib.songSetPosition(song, 0.4));
    EXPECT_NEAR(PullOutput(lib).songPosition(song), 0.4, 0.121);
    EXPECT_GE(lib.channelOf(song), 0) << "setting the position neither stops nor restarts the song";
}

TEST_P(SongTest, FreedSongIsSilentAndGone) {
    SoundSong song = lib.songLoad(GetParam().name);
    ASSERT_TRUE(lib.songPlay(song));
    renderMs(lib, 100);
    ASSERT_TRUE(lib.songFree(song));
    EXPECT_TRUE(allZero(renderMs(lib, 100)));
    EXPECT_FALSE(lib.songPlay(song));
    EXPECT_FALSE(lib.songStop(song));
    EXPECT_FALSE(lib.songFree(song));
}

INSTANTIATE_TEST_SUITE_P(Kinds, SongTest,
                         testing::Values(SongCase{"tune.mod", Container::Mod, 44100},
                                         SongCase{"tune.xm", Container::Xm, 44100},
                                         SongCase{"tune.xmz", Container::Xmz, 44100},
                                         SongCase{"TUNE.XM", Container::Xm, 48000},
                                         SongCase{"xm_named.mod", Container::Xm, 44100},
                                         SongCase{"mod_named.s3m", Container::Mod, 22050}),
                         [](const testing::TestParamInfo<SongCase>& p) {
                             std::string name = p.param.name;
                             for (char& c : name)
                                 if (!isalnum(static_cast<unsigned char>(c))) c = '_';
                             return name + "_at_" + std::to_string(p.param.mixRate);
                         });

}  // namespace
