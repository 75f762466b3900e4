// pull_output.h: what the capture, tests and benchmarks read of the real sound library beyond
// the music player's calls: the mix, pulled frame by frame from a library that has no device,
// and where each stream and song has got to.
//
//     SdlSoundLibrary lib(SdlSoundLibrary::Output::Pull);
//     lib.init(44100, 32, 0);
//     lib.streamPlay(kSoundChannelFree, lib.streamOpen("tune.ogg", kSoundLoopOff | kSound2D, 0, 0));
//     PullOutput out(lib);
//     std::vector<float> mix(2 * 4410);
//     out.render(mix.data(), 4410);                 // the next 100 ms, stereo float frames
//
// A PullOutput is a view: it holds the library by reference and costs nothing to make.
#pragma once

#include <cstdint>

#include "platform/audio/sdl_sound_library.h"

class PullOutput {
public:
    explicit PullOutput(SdlSoundLibrary& library) : library_(library) {}

    // The next frames of the mix, stereo float at the mix rate; silence when not initialised.
    // With Output::Device the device's thread pulls the mix itself: call this only with Pull.
    void render(float* stereo, int frames);
    int mixRate();  // 0 when not initialised
    // The newest `frames` stereo frames that render handed out (on the device's thread too),
    // oldest first, and the mix rate. At most MixHistory::kFrames (4096) are kept: frames older
    // than that, or from before the first render since init, are zeros. 0, with zeros, when not
    // initialised.
    int recent(float* stereo, int frames);
    // The position of the stream's next frame, by its decoder; -1 for an invalid handle.
    int64_t streamTimeMs(SoundStream stream);
    // A song's position in seconds, playing or not: where its next frame comes from; -1 for an
    // invalid handle.
    double songPosition(SoundSong song);

private:
    SdlSoundLibrary& library_;
};
