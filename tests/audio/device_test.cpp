// The device path: SDL's disk driver writes what the device would play, which must be the mix
// the pull interface renders; and without any device the library runs silent and says nothing.
#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <thread>

#include "tests/audio/audio_test_support.h"
#include "tests/support/fixtures/temp_dir.h"

namespace {

struct DeviceCase {
    const char* file;
    bool song;
};

// Leading silence dropped: the device plays silence until the music starts.
std::vector<float> fromFirstSound(std::vector<float> stereo) {
    auto first = std::find_if(stereo.begin(), stereo.end(), [](float v) { return v != 0.0f; });
    stereo.erase(stereo.begin(), stereo.begin() + ((first - stereo.begin()) & ~1));
    return stereo;
}

std::vector<float> floatsOf(const std::string& bytes) {
    std::vector<float> out(bytes.size() / sizeof(float));
    std::memcpy(out.data(), bytes.data(), out.size() * sizeof(float));
    return out;
}

class DiskDeviceTest : public testing::TestWithParam<DeviceCase> {
protected:
    void SetUp() override {
        writeTune("tune.xm", ModuleFormat::Xm, 2.0);
        copyClip("clip_44100_2.ogg", "clip.ogg");
    }
    // Starts the music; the stream from 1.9 s so that its tone comes at once.
    void start(SdlSoundLibrary& lib) {
        ASSERT_TRUE(lib.init(44100, 32, 0));
        if (GetParam().song) {
            ASSERT_TRUE(lib.songPlay(lib.songLoad(GetParam().file)));
        } else {
            SoundStream s = lib.streamOpen(GetParam().file, kSoundLoopOff | kSound2D, 0, 0);
            ASSERT_TRUE(lib.streamSetTime(s, 1900));
            ASSERT_GE(lib.streamPlay(kSoundChannelFree, s), 0);
        }
    }
    TempWorkDir dir;
};

TEST_P(DiskDeviceTest, DeviceCarriesTheMixOfThePullInterface) {
    const std::string out = dir.path() + "/device.raw";
    setenv("SDL_AUDIODRIVER", "disk", 1);
    setenv("SDL_DISKAUDIOFILE", out.c_str(), 1);
    // 1 ms per buffer of 1024 frames: some 20 times faster than real time, and slow enough that
    // little silence is written while the music is being loaded.
    setenv("SDL_DISKAUDIODELAY", "1", 1);

    const long frames = 44100 / 2;
    {
        SdlSoundLibrary device(SdlSoundLibrary::Output::Device);
        start(device);
        ASSERT_TRUE(device.deviceOpen());
        // Everything written from here on carries the music.
        auto size = [&] { return std::filesystem::exists(out) ? std::filesystem::file_size(out) : 0; };
        const uintmax_t wanted = size() + 2 * frames * 2 * sizeof(float);
        // Waits for the file to hold the music; the bound only keeps a device that writes
        // nothing from hanging the test.
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
        while (size() < wanted && std::chrono::steady_clock::now() < deadline)
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        ASSERT_GE(size(), wanted) << "the disk device wrote too little within 60 s";
        device.closeDevice();
        EXPECT_FALSE(device.deviceOpen());
    }
    std::vector<float> heard = fromFirstSound(floatsOf(readFile(out)));

    SdlSoundLibrary pull(SdlSoundLibrary::Output::Pull);
    start(pull);
    std::vector<float> expected = fromFirstSound(renderMs(pull, 2000));

    ASSERT_GE(heard.size(), 2u * frames);
    ASSERT_GE(expected.size(), 2u * frames);
    EXPECT_GT(peak(expected), 0.1);
    // Equal up to float rounding: the device asks for other block sizes than the test does.
    EXPECT_LT(rmsDifference(heard, 0, expected, 0, frames), 1e-5);
}

INSTANTIATE_TEST_SUITE_P(Music, DiskDeviceTest,
                         testing::Values(DeviceCase{"tune.xm", true}, DeviceCase{"clip.ogg", false}),
                         [](const testing::TestParamInfo<DeviceCase>& p) { return p.param.song ? "song" : "stream"; });

// "none" stands for a machine with no sound at all: SDL has no such driver and opens nothing.
// "" is the system's default; on a machine without a sound card or server it fails too, and
// the sound stack's own complaints must not reach standard error either.
class NoDeviceTest : public testing::TestWithParam<const char*> {};

TEST_P(NoDeviceTest, RunsSilentlyAndSaysNothing) {
    TempWorkDir dir;
    copyClip("clip_44100_2.ogg", "clip.ogg");
    writeTune("tune.xm", ModuleFormat::Xm, 1.0);
    if (*GetParam()) {
        setenv("SDL_AUDIODRIVER", GetParam(), 1);
    } else {
        unsetenv("SDL_AUDIODRIVER");
    }

    testing::internal::CaptureStderr();
    SoundLibrary& sound = SystemSoundLibrary();
    EXPECT_TRUE(sound.setOutput(kSoundOutputDefault));
    EXPECT_TRUE(sound.init(44100, 32, 0));
    SoundStream stream = sound.streamOpen("clip.ogg", kSoundLoopOff | kSound2D, 0, 0);
    EXPECT_NE(stream, 0u);
    EXPECT_TRUE(sound.setPaused(kSoundChannelAll, false));
    EXPECT_GE(sound.streamPlay(kSoundChannelFree, stream), 0);
    EXPECT_TRUE(sound.streamSetTime(stream, 500));
    EXPECT_GE(sound.streamPlay(kSoundChannelFree, stream), 0);  // still the silent start of the clip
    sound.close();
    EXPECT_TRUE(sound.init(44100, 32, 0));
    SoundSong song = sound.songLoad("tune.xm");
    EXPECT_NE(song, 0u);
    if (*GetParam()) {  // not where a real device may play it
        EXPECT_TRUE(sound.songPlay(song));
        EXPECT_TRUE(sound.songStop(song));
    }
    EXPECT_TRUE(sound.songFree(song));
    CloseSystemSoundLibrary();
    EXPECT_FALSE(static_cast<SdlSoundLibrary&>(sound).deviceOpen());
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
}

INSTANTIATE_TEST_SUITE_P(Drivers, NoDeviceTest, testing::Values("none", ""),
                         [](const testing::TestParamInfo<const char*>& p) {
                             return std::string(*p.param ? "unknown_driver" : "system_default");
                         });

// Closing before any use, or twice, leaves the library as usable as before: the next init
// opens the device again.
TEST(SystemSoundLibraryTest, ClosingWhatWasNeverUsedIsHarmless) {
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    CloseSystemSoundLibrary();
    CloseSystemSoundLibrary();
    SdlSoundLibrary& sound = SystemSoundLibrary();
    EXPECT_FALSE(sound.deviceOpen());
    ASSERT_TRUE(sound.init(44100, 32, 0));
    EXPECT_TRUE(sound.deviceOpen());
    CloseSystemSoundLibrary();
    EXPECT_FALSE(sound.deviceOpen());
    CloseSystemSoundLibrary();
    EXPECT_FALSE(sound.deviceOpen());
    ASSERT_TRUE(sound.init(44100, 32, 0));
    EXPECT_TRUE(sound.deviceOpen());
    CloseSystemSoundLibrary();
}

}  // namespace
