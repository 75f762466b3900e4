// Streams through the pull interface: length and pitch at the mix rate, seeking, pausing, and
// playing again.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "tests/audio/audio_test_support.h"
#include "tests/support/fixtures/temp_dir.h"
#include "platform/audio/pull_output.h"

namespace {

constexpr unsigned kMode = kSoundLoopOff | kSound2D;
// Allowed error for positions and for the edges of the tone; at 44100 Hz it is 441 frames.
constexpr double kToleranceMs = 10;

struct ClipCase {
    const char* clip;
    int mixRate;
};

// Each test gets a library at the case's mix rate and one clip on disk. Nothing sounds by itself:
// the tests pull the mix with renderMs, so time passes only as far as they render.
class StreamTest : public testing::TestWithParam<ClipCase> {
protected:
    void SetUp() override {
        ASSERT_TRUE(lib.init(GetParam().mixRate, 32, 0));
        std::string clip = GetParam().clip;
        // Keeps only the extension, so clip_22050_1.mp3 becomes music/clip.mp3.
        path = "music/clip" + clip.substr(clip.find('.'));
        copyClip(clip, path);
    }
    SoundStream open() {
        SoundStream s = lib.streamOpen(path.c_str(), kMode, 0, 0);
        EXPECT_NE(s, 0u);
        return s;
    }
    double ms(long frame) const { return frameMs(frame, GetParam().mixRate); }
    // The inverse of ms(), rounded to a whole frame: 200 ms at 44100 Hz is 8820 frames. A frame is
    // two floats in the mix, left and right, so an index into the samples needs a factor of 2.
    long frames(double ms) const { return std::lround(ms * GetParam().mixRate / 1000); }

    // Members are destroyed in reverse order, so the library goes before the directory its streams
    // were opened from.
    TempWorkDir dir;
    SdlSoundLibrary lib{SdlSoundLibrary::Output::Pull};
    std::string path;
};

// Counts calls through user, which must point to an int that outlives the callback's use. The end
// of a stream is reported with no data and a length of 0.
bool countCall(SoundStream, void* data, int length, void* user) {
    EXPECT_EQ(data, nullptr);
    EXPECT_EQ(length, 0);
    ++*static_cast<int*>(user);
    return true;
}

TEST_P(StreamTest, PlaysOnceWithItsLengthAndPitchAtTheMixRate) {
    // Windows-style separators name the same file.
    std::string windowsPath = "music\\" + path.substr(path.find('/') + 1);
    SoundStream s = lib.streamOpen(windowsPath.c_str(), kMode, 0, 0);
    ASSERT_NE(s, 0u);
    int ends = 0;
    ASSERT_TRUE(lib.streamSetSyncCallback(s, countCall, &ends));
    EXPECT_EQ(lib.streamPlay(kSoundChannelFree, s), 0);

    // Longer than the clip's 3000 ms, so the end, the callback and the freed channel all fall
    // within this render.
    std::vector<float> mix = renderMs(lib, 4000);
    SoundSpan tone = findSound(mix);
    EXPECT_NEAR(ms(tone.first), kClipToneStartMs, kToleranceMs);
    EXPECT_NEAR(ms(tone.last), kClipEndMs, kToleranceMs);
    // 200 ms into the tone, so that the 500 ms measured from here lie wholly inside it, clear of
    // both edges.
    long middle = frames(kClipToneStartMs + 200);
    EXPECT_NEAR(frequencyHz(mix, middle, frames(500), GetParam().mixRate), kClipToneHz, 2);
    // A sine with a peak of 0.5 has an RMS of 0.5 / sqrt(2), about 0.354.
    EXPECT_NEAR(rms(mix, middle, frames(500)), 0.5 / std::sqrt(2.0), 0.03);  // level kept, mono too
    EXPECT_NEAR(mix[2 * middle], mix[2 * middle + 1], 1e-3);  // the same tone on both sides

    EXPECT_EQ(lib.channelOf(s), -1);  // played once, its channel is free
    EXPECT_EQ(ends, 1);
    // A finished stream reports its end, not 0.
    EXPECT_NEAR(static_cast<double>(PullOutput(lib).streamTimeMs(s)), kClipEndMs, kToleranceMs);
}

TEST_P(StreamTest, SeekingBeforePlayStartsThere) {
    // From the start, in the silence, 10 ms before the tone, and inside it. For 700 the tone runs
    // from 1300 to 2300 ms of the mix; for 2500 the start would be -500, so max makes it 0, and
    // the end is at 500.
    for (int t : {0, 700, 1990, 2500}) {
        SCOPED_TRACE(t);
        SoundStream s = open();
        ASSERT_TRUE(lib.streamSetTime(s, t));
        EXPECT_NEAR(static_cast<double>(PullOutput(lib).streamTimeMs(s)), t, kToleranceMs);
        lib.streamPlay(kSoundChannelFree, s);
        std::vector<float> mix = renderMs(lib, 3500);
        SoundSpan tone = findSound(mix);
        EXPECT_NEAR(ms(tone.first), std::max(0.0, kClipToneStartMs - t), kToleranceMs);
        EXPECT_NEAR(ms(tone.last), kClipEndMs - t, kToleranceMs);
        EXPECT_EQ(lib.channelOf(s), -1);
    }
}

TEST_P(StreamTest, SeekingAtOrPastTheEndPlaysNothing) {
    // Exactly the end and far past it: both succeed and are held at the end, and the stream then
    // gives up its channel without a sound.
    for (int t : {3000, 60000}) {
        SoundStream s = open();
        ASSERT_TRUE(lib.streamSetTime(s, t));
        EXPECT_NEAR(static_cast<double>(PullOutput(lib).streamTimeMs(s)), kClipEndMs, kToleranceMs);
        lib.streamPlay(kSoundChannelFree, s);
        EXPECT_TRUE(allZero(renderMs(lib, 100)));
        EXPECT_EQ(lib.channelOf(s), -1);
    }
}

TEST_P(StreamTest, SeekingWhilePlayingMovesAtOnce) {
    SoundStream s = open();
    lib.streamPlay(kSoundChannelFree, s);
    renderMs(lib, 500);
    EXPECT_NEAR(static_cast<double>(PullOutput(lib).streamTimeMs(s)), 500, kToleranceMs);
    ASSERT_TRUE(lib.streamSetTime(s, 1900));
    std::vector<float> mix = renderMs(lib, 1500);
    // The tone runs from 2000 to 3000 ms of the clip, so from 1900 it starts after 100 ms and ends
    // after 1100. Audio left over from before the seek would shift both.
    EXPECT_NEAR(ms(findSound(mix).first), 100, kToleranceMs);
    EXPECT_NEAR(ms(findSound(mix).last), 1100, kToleranceMs);
}

TEST_P(StreamTest, PausedStreamIsSilentAndKeepsItsPlace) {
    SoundStream s = open();
    int channel = lib.streamPlay(kSoundChannelFree, s);
    // 2500 ms is inside the tone, so the silence that follows can only come from the pause.
    renderMs(lib, 2500);
    ASSERT_TRUE(lib.setPaused(kSoundChannelAll, true));
    EXPECT_TRUE(allZero(renderMs(lib, 300)));
    EXPECT_NEAR(static_cast<double>(PullOutput(lib).streamTimeMs(s)), 2500, kToleranceMs);

    ASSERT_TRUE(lib.setPaused(kSoundChannelAll, false));
    std::vector<float> mix = renderMs(lib, 200);
    // Tighter than kToleranceMs: a gap on resuming would be heard in the middle of the tone.
    EXPECT_LT(ms(findSound(mix).first), 1);  // the tone goes on at once

    ASSERT_TRUE(lib.setPaused(channel, true));  // by its channel number too
    EXPECT_TRUE(allZero(renderMs(lib, 300)));
    ASSERT_TRUE(lib.setPaused(channel, false));
    mix = renderMs(lib, 500);
    EXPECT_NEAR(ms(findSound(mix).last), 300, kToleranceMs);  // 2500 + 200 + 300 = the end
}

TEST_P(StreamTest, PlayingAgainWhilePlayingGoesOnWithOneCopy) {
    SoundStream once = open();
    lib.streamPlay(kSoundChannelFree, once);
    // As long as the two parts below together, 2500 + 700 ms, and past the clip's end, so this
    // stream no longer sounds when the second one starts.
    std::vector<float> reference = renderMs(lib, 3200);

    SoundStream s = open();
    int channel = lib.streamPlay(kSoundChannelFree, s);
    std::vector<float> mix = renderMs(lib, 2500);
    // What the music player does on each Play: resume every channel, play the stream again.
    lib.setPaused(kSoundChannelAll, false);
    EXPECT_EQ(lib.streamPlay(kSoundChannelFree, s), channel);
    std::vector<float> rest = renderMs(lib, 700);
    mix.insert(mix.end(), rest.begin(), rest.end());

    ASSERT_EQ(mix.size(), reference.size());
    // Compared over all frames, half the number of samples. A restart, a skip or a second copy
    // mixed in would each make the difference far larger than 1e-6.
    EXPECT_LT(rmsDifference(mix, 0, reference, 0, static_cast<long>(mix.size() / 2)), 1e-6);
}

TEST_P(StreamTest, PlayingAfterTheEndStartsOver) {
    SoundStream s = open();
    lib.streamPlay(kSoundChannelFree, s);
    renderMs(lib, 3200);
    ASSERT_EQ(lib.channelOf(s), -1);
    // The finished stream gave its channel back, so channel 0 is handed out again and no seek to
    // the start is needed.
    EXPECT_EQ(lib.streamPlay(kSoundChannelFree, s), 0);
    std::vector<float> mix = renderMs(lib, 3200);
    EXPECT_NEAR(ms(findSound(mix).first), kClipToneStartMs, kToleranceMs);
    EXPECT_NEAR(ms(findSound(mix).last), kClipEndMs, kToleranceMs);
}

// Clips at, below and above the mix rate, so both plain playback and resampling in either
// direction are covered.
INSTANTIATE_TEST_SUITE_P(Clips, StreamTest,
                         testing::Values(ClipCase{"clip_44100_2.ogg", 44100}, ClipCase{"clip_22050_1.ogg", 44100},
                                         ClipCase{"clip_48000_2.ogg", 44100}, ClipCase{"clip_44100_2.mp3", 44100},
                                         ClipCase{"clip_22050_1.mp3", 44100}, ClipCase{"clip_48000_2.mp3", 44100},
                                         ClipCase{"clip_44100_2.ogg", 48000}, ClipCase{"clip_22050_1.mp3", 22050}),
                         [](const testing::TestParamInfo<ClipCase>& p) {
                             // Test names may hold only letters, digits and underscores, and must
                             // differ. The mix rate keeps the two clip_44100_2.ogg cases apart.
                             std::string name = p.param.clip;
                             std::replace(name.begin(), name.end(), '.', '_');
                             return name + "_at_" + std::to_string(p.param.mixRate);
                         });

}  // namespace
