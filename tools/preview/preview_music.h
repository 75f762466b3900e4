// preview_music.h: pauses and positions the demo's music below the music player, in the real
// sound library, so that the music player's own state (its Playing flag) never changes.
//
//     PreviewMusic music(&SystemSoundLibrary());    // null: the music is left alone
//     music.SetPaused(demo.Sound, true);            // the channel it plays on
//     music.Seek(demo.Sound, 12000, false);               // a stream to 12 s, a module to 12 s
//
// Music that is not playing (not started yet, or a stream that has ended) is left as it is.
#pragma once

#include <cstdint>

class SdlSoundLibrary;
class TSound;

class PreviewMusic {
public:
    explicit PreviewMusic(SdlSoundLibrary* library) : library_(library) {}
    void SetPaused(const TSound& sound, bool paused);
    // A stream that has played to its end plays again from `ms`. With `paused` the music stays
    // paused (or is paused: music the music player has just started plays).
    void Seek(const TSound& sound, int32_t ms, bool paused);

private:
    SdlSoundLibrary* library_;
};
