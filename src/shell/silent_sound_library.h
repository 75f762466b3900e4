// silent_sound_library.h: a sound library that plays nothing.
//
// Stands in for the real one until it is part of the player: every call succeeds where the
// music player only looks for success, and every open gives "no handle", so no music plays.
#pragma once

#include "platform/sound_library.h"

class SilentSoundLibrary final : public SoundLibrary {
public:
    bool setOutput(int) override { return true; }
    bool setMixer(int) override { return true; }
    bool init(int, int, unsigned) override { return true; }
    void close() override {}
    SoundStream streamOpen(const char*, unsigned, int, int) override { return 0; }
    bool streamSetSyncCallback(SoundStream, SoundSyncCallback, void*) override { return false; }
    int streamPlay(int, SoundStream) override { return -1; }
    bool streamSetTime(SoundStream, int) override { return false; }
    bool setPaused(int, bool) override { return false; }
    SoundSong songLoad(const char*) override { return 0; }
    bool songPlay(SoundSong) override { return false; }
    bool songStop(SoundSong) override { return false; }
    bool songFree(SoundSong) override { return false; }
};
