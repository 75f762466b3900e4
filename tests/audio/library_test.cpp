// The library's rules: what works before init and after close, handles, channels, the mix of
// several sources, byte ranges of files.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>

#include "tests/audio/audio_test_support.h"
#include "tests/support/fixtures/temp_dir.h"
#include "platform/audio/pull_output.h"

namespace {

constexpr unsigned kMode = kSoundLoopOff | kSound2D;

// Each test starts with a clip and a tune on disk but with a library that is not initialised,
// because some tests look at the state before init and others choose their own rate or channel
// count.
class LibraryTest : public testing::Test {
protected:
    void SetUp() override {
        copyClip("clip_44100_2.ogg", "clip.ogg");
        writeTune("tune.xm", ModuleFormat::Xm, 2.0);
    }
    TempWorkDir dir;
    SdlSoundLibrary lib{SdlSoundLibrary::Output::Pull};
};

// Every operation that takes a handle, each returning true when it did something.
std::vector<std::pair<const char*, std::function<bool(SdlSoundLibrary&, uint32_t)>>> handleOperations() {
    // Channel 0, time 0 and position 0 are valid answers, so those results count as success from 0
    // up and only a negative one as failure. The names matter too: HandlesThatNameNothingDoNothing
    // takes every operation whose name starts with "song" to want a song handle, and a new entry
    // has to keep to that.
    return {
        {"streamSetSyncCallback", [](SdlSoundLibrary& l, uint32_t h) { return l.streamSetSyncCallback(h, nullptr, nullptr); }},
        {"streamPlay", [](SdlSoundLibrary& l, uint32_t h) { return l.streamPlay(kSoundChannelFree, h) >= 0; }},
        {"streamSetTime", [](SdlSoundLibrary& l, uint32_t h) { return l.streamSetTime(h, 0); }},
        {"songPlay", [](SdlSoundLibrary& l, uint32_t h) { return l.songPlay(h); }},
        {"songStop", [](SdlSoundLibrary& l, uint32_t h) { return l.songStop(h); }},
        {"songFree", [](SdlSoundLibrary& l, uint32_t h) { return l.songFree(h); }},
        {"streamTimeMs", [](SdlSoundLibrary& l, uint32_t h) { return PullOutput(l).streamTimeMs(h) >= 0; }},
        {"songSetPosition", [](SdlSoundLibrary& l, uint32_t h) { return l.songSetPosition(h, 0); }},
        {"songPosition", [](SdlSoundLibrary& l, uint32_t h) { return PullOutput(l).songPosition(h) >= 0; }},
    };
}

// Tries each operation with 0, with a number no open returned, and with a live handle of the other
// kind. The last case is why stream and song must not share a number.
TEST_F(LibraryTest, HandlesThatNameNothingDoNothing) {
    ASSERT_TRUE(lib.init(44100, 32, 0));
    SoundStream stream = lib.streamOpen("clip.ogg", kMode, 0, 0);
    SoundSong song = lib.songLoad("tune.xm");
    ASSERT_NE(stream, 0u);
    ASSERT_NE(song, 0u);
    EXPECT_NE(stream, song);
    for (auto& [name, operation] : handleOperations()) {
        SCOPED_TRACE(name);
        EXPECT_FALSE(operation(lib, 0));
        EXPECT_FALSE(operation(lib, song + stream + 100));
        // A stream handle is no song handle, and the other way round.
        uint32_t wrongKind = std::string(name).rfind("song", 0) == 0 ? stream : song;
        EXPECT_FALSE(operation(lib, wrongKind));
    }
    EXPECT_TRUE(allZero(renderMs(lib, 50)));  // nothing was started by any of that
}

TEST_F(LibraryTest, NothingOpensBeforeInitOrAfterClose) {
    EXPECT_EQ(lib.streamOpen("clip.ogg", kMode, 0, 0), 0u);
    EXPECT_EQ(lib.songLoad("tune.xm"), 0u);
    EXPECT_FALSE(lib.setPaused(kSoundChannelAll, true));
    EXPECT_EQ(PullOutput(lib).mixRate(), 0);
    // Filled with ones, so that zeros afterwards prove render wrote silence and did not just leave
    // the buffer alone.
    std::vector<float> silent(2 * 100, 1.0f);
    PullOutput(lib).render(silent.data(), 100);
    EXPECT_TRUE(allZero(silent));

    ASSERT_TRUE(lib.init(44100, 32, 0));
    SoundStream stream = lib.streamOpen("clip.ogg", kMode, 0, 0);
    SoundSong song = lib.songLoad("tune.xm");
    lib.streamPlay(kSoundChannelFree, stream);
    lib.songPlay(song);
    // The clip is silent for its first 2 s, so what sounds in these 100 ms is the tune.
    EXPECT_FALSE(allZero(renderMs(lib, 100)));

    lib.close();
    lib.close();  // closing twice is harmless
    // The buffer holds zeros from the earlier render; without new ones the check below would pass
    // even if nothing were written.
    std::fill(silent.begin(), silent.end(), 1.0f);
    PullOutput(lib).render(silent.data(), 100);
    EXPECT_TRUE(allZero(silent));
    EXPECT_EQ(lib.streamOpen("clip.ogg", kMode, 0, 0), 0u);
    EXPECT_FALSE(lib.setPaused(kSoundChannelAll, false));

    // Handles from before the close stay invalid after the next init.
    ASSERT_TRUE(lib.init(44100, 32, 0));
    // Runs before anything is opened again, so the old handles are tested against a library that
    // is initialised but empty.
    for (auto& [name, operation] : handleOperations()) {
        SCOPED_TRACE(name);
        EXPECT_FALSE(operation(lib, stream));
        EXPECT_FALSE(operation(lib, song));
    }
    SoundStream again = lib.streamOpen("clip.ogg", kMode, 0, 0);
    EXPECT_NE(again, 0u);
    // A number used again would let a handle kept from before the close act on the new stream.
    EXPECT_NE(again, stream);

    // init on an open library closes it first.
    ASSERT_TRUE(lib.init(44100, 32, 0));
    // The handle worked for the library just replaced; its refusal shows that the second init
    // closed it.
    EXPECT_FALSE(lib.streamSetTime(again, 0));
}

TEST_F(LibraryTest, InitAcceptsSensibleRatesAndChannelCounts) {
    // Both ends of the rate range are accepted, 8000 and 192000, and their neighbours 7999 and
    // 192001 are not. A refused init must leave the mix rate at 0.
    struct Case {
        int rate, channels;
        bool accepted;
    } cases[] = {{44100, 32, true}, {8000, 1, true}, {192000, 100, true}, {7999, 32, false},
                 {192001, 32, false}, {44100, 0, false}, {0, 32, false}, {-44100, 32, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.rate << " Hz, " << c.channels << " channels");
        EXPECT_EQ(lib.init(c.rate, c.channels, 0), c.accepted);
        EXPECT_EQ(PullOutput(lib).mixRate(), c.accepted ? c.rate : 0);
        // Each row starts from a closed library, so a rate left by an accepted row can't show up
        // in the next.
        lib.close();
    }
}

TEST_F(LibraryTest, OneOutputAndOneMixer) {
    // Neither setter needs init first; TSound::Load also calls them before it.
    EXPECT_TRUE(lib.setOutput(kSoundOutputDefault));
    EXPECT_FALSE(lib.setOutput(0));
    EXPECT_TRUE(lib.setMixer(kSoundMixerQualityAuto));
    EXPECT_FALSE(lib.setMixer(0));
}

TEST_F(LibraryTest, EachPlayingSourceTakesOneOfTheChannels) {
    // With two channels the valid numbers are 0 and 1, so two sources fill the library and channel
    // 2 is the first out of range.
    ASSERT_TRUE(lib.init(44100, 2, 0));
    SoundStream a = lib.streamOpen("clip.ogg", kMode, 0, 0);
    SoundStream b = lib.streamOpen("clip.ogg", kMode, 0, 0);
    SoundStream c = lib.streamOpen("clip.ogg", kMode, 0, 0);
    SoundSong song = lib.songLoad("tune.xm");
    EXPECT_EQ(lib.streamPlay(kSoundChannelFree, a), 0);
    EXPECT_EQ(lib.streamPlay(kSoundChannelFree, b), 1);
    EXPECT_EQ(lib.streamPlay(kSoundChannelFree, c), -1);  // all taken
    EXPECT_FALSE(lib.songPlay(song));
    EXPECT_EQ(lib.streamPlay(2, c), -1);  // out of range
    EXPECT_EQ(lib.streamPlay(kSoundChannelAll, c), -1);

    // Asking for a channel takes it from what plays there.
    EXPECT_EQ(lib.streamPlay(1, c), 1);
    EXPECT_EQ(lib.channelOf(b), -1);
    EXPECT_FALSE(lib.setPaused(2, true));

    ASSERT_TRUE(lib.streamSetTime(a, 2990));  // a ends in 10 ms and frees channel 0
    // Renders well past the 10 ms a has left; a channel is freed by rendering, as no device runs
    // here.
    renderMs(lib, 100);
    EXPECT_EQ(lib.channelOf(a), -1);
    // The song refused above now starts, in the channel a gave up.
    EXPECT_TRUE(lib.songPlay(song));
    EXPECT_EQ(lib.channelOf(song), 0);
    EXPECT_TRUE(lib.setPaused(0, true));
    // With the song's channel paused only c is left. Lossy audio need not decode silence to exact
    // zeros, hence a small bound.
    EXPECT_LT(peak(renderMs(lib, 50)), 1e-3);  // c is still in its silent part
}

TEST_F(LibraryTest, ChannelsAreSummed) {
    ASSERT_TRUE(lib.init(44100, 32, 0));
    // Closes and initialises the library for each rendering, so all three start from the same
    // positions and can be compared sample by sample.
    auto render = [&](bool withStream, bool withSong) {
        lib.close();
        lib.init(44100, 32, 0);
        SoundStream stream = lib.streamOpen("clip.ogg", kMode, 0, 0);
        // The tone starts at 2000 ms, so it fills the last 300 of the 400 ms rendered.
        lib.streamSetTime(stream, 1900);
        if (withStream) lib.streamPlay(kSoundChannelFree, stream);
        if (withSong) lib.songPlay(lib.songLoad("tune.xm"));
        return renderMs(lib, 400);
    };
    std::vector<float> stream = render(true, false), song = render(false, true), both = render(true, true);
    // Both sources must be heard alone first; if one were silent, the sum would prove nothing.
    ASSERT_GT(peak(stream), 0.4);
    ASSERT_GT(peak(song), 0.1);
    // The sum is limited to full scale: 0.7 and 0.5 give 1.0, not 1.2.
    for (size_t i = 0; i < both.size(); ++i)
        ASSERT_NEAR(both[i], std::clamp(stream[i] + song[i], -1.0f, 1.0f), 1e-6) << "sample " << i;
}

// What PullOutput::recent gives back is the newest of what render handed out, over the ring's
// wrap and across uneven blocks; older than the ring holds, before init and after close, zeros.
TEST_F(LibraryTest, RecentFramesAreTheNewestOfTheMix) {
    // 5000 frames are more than the 4096 the ring keeps, so one request covers both the kept
    // frames and the zeros for older ones.
    std::vector<float> recent(2 * 5000, 1.0f);
    EXPECT_EQ(PullOutput(lib).recent(recent.data(), 5000), 0) << "before init";
    EXPECT_TRUE(allZero(recent));

    ASSERT_TRUE(lib.init(44100, 32, 0));
    recent.assign(recent.size(), 1.0f);
    // The return value is the mix rate, given even while there is nothing to hand out; it is 0
    // only when the library is closed.
    EXPECT_EQ(PullOutput(lib).recent(recent.data(), 5000), 44100);
    EXPECT_TRUE(allZero(recent)) << "nothing mixed yet";

    SoundStream stream = lib.streamOpen("clip.ogg", kMode, 0, 0);
    lib.streamSetTime(stream, 1900);
    lib.streamPlay(kSoundChannelFree, stream);
    const std::vector<float> mix = renderMs(lib, 300);  // 13230 frames: the ring has wrapped
    ASSERT_GT(peak(mix), 0.4);
    const size_t kept = 4096;
    EXPECT_EQ(PullOutput(lib).recent(recent.data(), 5000), 44100);
    EXPECT_TRUE(allZero({recent.begin(), recent.begin() + 2 * (5000 - kept)})) << "older than the ring holds";
    // The newest frame comes last and missing ones are zeros in front: 904 frames of zeros, then
    // the 4096 kept. The comparison is exact, since the ring holds copies of what render returned.
    EXPECT_TRUE(std::equal(recent.begin() + 2 * (5000 - kept), recent.end(), mix.end() - 2 * kept));
    std::vector<float> few(2 * 3);
    // A request shorter than the ring gets the end of the mix, here its last 3 frames or 6 floats,
    // not the oldest frames kept.
    PullOutput(lib).recent(few.data(), 3);
    EXPECT_TRUE(std::equal(few.begin(), few.end(), mix.end() - 6));
    // One block longer than the ring, as a capture at a low frame rate pulls.
    std::vector<float> block(2 * 5000);
    PullOutput(lib).render(block.data(), 5000);
    ASSERT_GT(peak(block), 0.4);
    // Of the 5000 frames only 904 to 4999 can remain. This asks for just those 4096, so they fill
    // the buffer from its start and what lies behind them is not compared.
    PullOutput(lib).recent(recent.data(), kept);
    EXPECT_TRUE(std::equal(recent.begin(), recent.begin() + 2 * kept, block.end() - 2 * kept));

    lib.close();
    recent.assign(recent.size(), 1.0f);
    EXPECT_EQ(PullOutput(lib).recent(recent.data(), 5000), 0) << "after close";
    EXPECT_TRUE(allZero(recent));
    ASSERT_TRUE(lib.init(44100, 32, 0));
    // A new init must start with an empty ring, or sound from before the close would show up here.
    PullOutput(lib).recent(recent.data(), 5000);
    EXPECT_TRUE(allZero(recent)) << "the mix before close is gone";
}

TEST_F(LibraryTest, PauseAllAlsoPausesSongs) {
    ASSERT_TRUE(lib.init(44100, 32, 0));
    SoundSong song = lib.songLoad("tune.xm");
    lib.songPlay(song);
    std::vector<float> before = renderMs(lib, 300);
    EXPECT_TRUE(lib.setPaused(kSoundChannelAll, true));
    // Paused means exact zeros in the mix, not just a quieter song.
    EXPECT_TRUE(allZero(renderMs(lib, 300)));
    EXPECT_TRUE(lib.setPaused(kSoundChannelAll, false));
    // The song must sound again without another songPlay.
    EXPECT_FALSE(allZero(renderMs(lib, 300)));
    EXPECT_TRUE(lib.setPaused(kSoundChannelAll, true));  // true with or without anything playing
    lib.songStop(song);
    EXPECT_TRUE(lib.setPaused(kSoundChannelAll, false));
}

TEST_F(LibraryTest, StreamFromAByteRangeOfAFile) {
    std::string clip = readClip("clip_44100_2.ogg");
    // The clip lies between bytes that belong to no stream: it starts at byte 1000 and ends 700
    // bytes before the file does.
    std::string head(1000, 'x'), tail(700, 'y');
    writeFile("pack.bin", head + clip + tail);
    ASSERT_TRUE(lib.init(44100, 32, 0));

    SoundStream whole = lib.streamOpen("pack.bin", kMode, 0, 0);
    EXPECT_EQ(whole, 0u);  // the junk in front hides the stream
    SoundStream s = lib.streamOpen("pack.bin", kMode, 1000, static_cast<int>(clip.size()));
    ASSERT_NE(s, 0u);
    lib.streamPlay(kSoundChannelFree, s);
    SoundSpan tone = findSound(renderMs(lib, 3500));
    // Times count from the start of the clip, not of the file, so the tone comes where it does in
    // the clip alone. Rendering 3.5 s of a 3 s clip also shows that the sound stops at the clip's
    // end.
    EXPECT_NEAR(frameMs(tone.first, 44100), kClipToneStartMs, 10);
    EXPECT_NEAR(frameMs(tone.last, 44100), kClipEndMs, 10);

    // Length 0 means up to the end of the file, so the decoder also gets the 700 bytes after the
    // clip and must still open it.
    EXPECT_NE(lib.streamOpen("pack.bin", kMode, 1000, 0), 0u);  // to the end, junk after it
    // A negative offset, a negative length and an offset far beyond the end of the file each give
    // handle 0.
    EXPECT_EQ(lib.streamOpen("pack.bin", kMode, -1, 0), 0u);
    EXPECT_EQ(lib.streamOpen("pack.bin", kMode, 0, -5), 0u);
    EXPECT_EQ(lib.streamOpen("pack.bin", kMode, 1 << 30, 0), 0u);
}

}  // namespace
