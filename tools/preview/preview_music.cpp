/*
 * Finds the channel behind the demo's music handle and pauses or positions it there, a stream and
 * a module each by its own library call.
 */
#include "preview_music.h"

#include <algorithm>

#include "platform/audio/sdl_sound_library.h"
#include "sound/sound.h"

namespace {
// Zero stands for no usable music, and both callers then do nothing.
uint32_t handleOf(const TSound& sound) {
    if (!sound.Loaded()) return 0;
    if (sound.MusicKind() == TSound::kStream) return sound.StreamHandle();
    if (sound.MusicKind() == TSound::kModule) return sound.SongHandle();
    return 0;
}
}  // namespace

void PreviewMusic::SetPaused(const TSound& sound, bool paused) {
    const uint32_t handle = handleOf(sound);
    if (!library_ || handle == 0) return;
    const int channel = library_->channelOf(handle);
    if (channel >= 0) library_->setPaused(channel, paused);
}

void PreviewMusic::Seek(const TSound& sound, int32_t ms, bool paused) {
    const uint32_t handle = handleOf(sound);
    if (!library_ || handle == 0 || !sound.Playing()) return;
    ms = std::max(ms, 0);
    if (sound.MusicKind() == TSound::kModule) {
        library_->songSetPosition(handle, ms / 1000.0);  // a song repeats: it always plays
    } else {
        // A stream plays once; one that has ended is started again, where the seek says.
        if (library_->channelOf(handle) < 0) library_->streamPlay(kSoundChannelFree, handle);
        // Streams take milliseconds, songs seconds: 1500 here is 1.5 above.
        library_->streamSetTime(handle, ms);
    }
    // Comes last, because a stream started again above has a new channel to pause.
    if (paused) SetPaused(sound, true);
}
