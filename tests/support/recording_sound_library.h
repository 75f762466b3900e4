// recording_sound_library.h: a sound library for tests that plays nothing and notes every call.
//
//     RecordingSoundLibrary library;
//     library.failingPaths = {"broken.xm"};    // opens of these paths fail
//     TSound sound(library);
//     sound.Load("music.ogg");
//     EXPECT_EQ(library.calls, (std::vector<std::string>{"setOutput(2)", "init(44100,32,0)",
//               "streamOpen(music.ogg,8193,0,0)=1", "streamSetSyncCallback(1)"}));
//     EXPECT_TRUE(library.misuse.empty());
//
// It keeps track of which handles are open, as a real library would, and notes in `misuse`
// every call that hands it a handle that is empty, closed or freed, or that needs the library
// initialised while it is not.
#pragma once

#include <set>
#include <string>
#include <vector>

#include "platform/audio/sound_library.h"

class RecordingSoundLibrary : public SoundLibrary {
public:
    std::vector<std::string> calls;
    std::vector<std::string> misuse;
    std::set<std::string> failingPaths;
    SoundSyncCallback syncCallback = nullptr;  // the last one registered
    void* syncUser = nullptr;

    bool setOutput(int output) override;
    bool setMixer(int mixer) override;
    bool init(int mixRate, int maxChannels, unsigned flags) override;
    void close() override;
    SoundStream streamOpen(const char* path, unsigned mode, int offset, int length) override;
    bool streamSetSyncCallback(SoundStream stream, SoundSyncCallback callback, void* user) override;
    int streamPlay(int channel, SoundStream stream) override;
    bool streamSetTime(SoundStream stream, int milliseconds) override;
    bool setPaused(int channel, bool paused) override;
    SoundSong songLoad(const char* path) override;
    bool songPlay(SoundSong song) override;
    bool songStop(SoundSong song) override;
    bool songFree(SoundSong song) override;
    bool songSetPosition(SoundSong song, double seconds) override;
    int channelOf(uint32_t handle) override;

private:
    bool checkOpen(const std::string& call);
    bool checkStream(const std::string& call, SoundStream stream);
    bool checkSong(const std::string& call, SoundSong song);

    bool initialised_ = false;
    unsigned nextHandle_ = 1;
    std::set<unsigned> streams_, songs_;
};
