// The music player on the real sound library, playing on SDL's dummy device so that the
// library's audio thread really runs. A close request deletes the demo, and with it the player,
// while its stream goes on playing until the device closes: the stream's end then reaches the
// end-of-stream callback on the audio thread, after the player is gone. The sanitizer builds
// run this too, and would report the callback reaching the player or racing with this thread.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <thread>

#include "platform/audio/pull_output.h"
#include "platform/audio/sdl_sound_library.h"
#include "sound/sound.h"
#include "tests/support/fixtures/temp_dir.h"

namespace {

TEST(MusicPlayerOnDevice, AStreamPlaysToItsEndAfterThePlayerIsGone) {
    TempWorkDir dir;
    // 3 s: 2 s of silence, then 1 s of a tone.
    std::filesystem::copy_file(std::filesystem::path(AUDIO_CLIP_DIR) / "clip_44100_2.ogg", "music.ogg");
    setenv("SDL_AUDIODRIVER", "dummy", 1);  // plays in real time and discards the sound

    SdlSoundLibrary library(SdlSoundLibrary::Output::Device);
    SoundStream stream = 0;
    {
        TSound sound(library);
        sound.Load("music.ogg");
        ASSERT_TRUE(library.deviceOpen());
        stream = sound.StreamHandle();
        ASSERT_NE(stream, 0u);
        sound.SetTime(2800);  // 200 ms before the end
        sound.Play();
        ASSERT_GE(library.channelOf(stream), 0);
    }

    // The mixer frees the channel in the same locked render that calls the callback. The
    // deadline is generous: the end is 200 ms away in real time, on a machine that may be loaded.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    while (library.channelOf(stream) >= 0 && std::chrono::steady_clock::now() < deadline)
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    EXPECT_LT(library.channelOf(stream), 0) << "the stream never reached its end";
    EXPECT_NEAR(PullOutput(library).streamTimeMs(stream), 3000, 50);  // played through, not cut short

    library.closeDevice();
    EXPECT_FALSE(library.deviceOpen());
}

}  // namespace
