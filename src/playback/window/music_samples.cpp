/*
 * Gives plug-ins the recent mix through an exported C function, which reads from whichever library
 * was last shared.
 */
#include "playback/window/music_samples.h"

#include <algorithm>
#include <atomic>
#include <type_traits>

#include "platform/audio/pull_output.h"
#include "platform/audio/sdl_sound_library.h"
#include "vantor2_music.h"

#if defined(_WIN32)
#define VANTOR2_MUSIC_HOST extern "C" __declspec(dllexport)
#else
#define VANTOR2_MUSIC_HOST extern "C" __attribute__((visibility("default")))
#endif

namespace {
// Set and cleared by the thread that plays the demo, which is also the one plug-ins are called on.
std::atomic<SdlSoundLibrary*> shared{nullptr};
}  // namespace

// The pointer is kept without ownership, so null must be stored before the library is destroyed.
void ShareMusicSamples(SdlSoundLibrary* library) { shared.store(library); }

VANTOR2_MUSIC_HOST int vantor2_music_samples(float* stereo, int frames) {
    if (!stereo || frames <= 0) return 0;
    SdlSoundLibrary* library = shared.load();
    if (!library) {
        // The buffer is filled even though 0 is returned, so a caller that ignores the result
        // reads silence: 512 frames clear 1024 floats.
        std::fill(stereo, stereo + 2 * static_cast<size_t>(frames), 0.0f);
        return 0;
    }
    return PullOutput(*library).recent(stereo, frames);
}

static_assert(std::is_same_v<decltype(&vantor2_music_samples), vantor2_music_samples_fn>,
              "the exported function has the form the SDK header gives plug-ins");
