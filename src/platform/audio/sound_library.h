// sound_library.h: what the music player needs of a sound library, and nothing more.
//
// Two implementations exist: the real one (platform/audio/) decodes modules and streams and
// mixes them into an SDL audio device, and a recording one (tests/support/) that notes every
// call. The music player holds a SoundLibrary& and never knows which it has.
//
// Rules every implementation follows:
// - Handles are small integers; 0 is "none". A handle stays valid until the song is freed or
//   the library is closed; an operation given 0 or a handle that is no longer valid does
//   nothing and returns false (or 0).
// - close() stops everything and frees every stream and song it opened; init() opens the library
//   again. Nothing is reported beyond the results below: no exceptions, no messages.
// - Paths are relative to the working directory; a backslash is read as a separator, and on
//   Linux a file whose name differs in case only stands in for a missing one (platform/files).
// - songSetPosition and channelOf serve a program that moves the demo's time (the music player's
//   SetPaused and Seek), and streamLength one that bounds the demo by its music (the music
//   player's streamLength); the player itself never calls them.
#pragma once

#include <cstdint>

using SoundStream = uint32_t;  // 0: none
using SoundSong = uint32_t;    // 0: none

// Called with the stream, a data pointer and length that mean nothing here, and the user data.
using SoundSyncCallback = bool (*)(SoundStream stream, void* data, int length, void* user);

// Values the music player passes; each names what the library should do.
enum : int {
    kSoundOutputDefault = 2,      // the system's normal audio output
    kSoundMixerQualityAuto = 4,   // the library's choice of a quality mixer
    kSoundChannelFree = -1,       // play on any free channel
    kSoundChannelAll = -3,        // every channel
};
enum : unsigned {
    kSoundLoopOff = 0x0001,  // a stream plays once
    kSound2D = 0x2000,       // plain stereo output, no positioning
};

class SoundLibrary {
public:
    virtual ~SoundLibrary() = default;

    virtual bool setOutput(int output) = 0;
    virtual bool setMixer(int mixer) = 0;
    virtual bool init(int mixRate, int maxChannels, unsigned flags) = 0;
    virtual void close() = 0;

    // Opens a stream from a file, not yet playing. offset and length 0: the whole file.
    virtual SoundStream streamOpen(const char* path, unsigned mode, int offset, int length) = 0;
    virtual bool streamSetSyncCallback(SoundStream stream, SoundSyncCallback callback, void* user) = 0;
    // Starts the stream from its current position on a channel; returns the channel or -1.
    virtual int streamPlay(int channel, SoundStream stream) = 0;
    virtual bool streamSetTime(SoundStream stream, int milliseconds) = 0;
    // How long the stream plays, one pass, in seconds; 0 when unknown or the handle is invalid.
    virtual double streamLength(SoundStream stream) = 0;
    virtual bool setPaused(int channel, bool paused) = 0;

    virtual SoundSong songLoad(const char* path) = 0;
    virtual bool songPlay(SoundSong song) = 0;  // from the start
    virtual bool songStop(SoundSong song) = 0;
    virtual bool songFree(SoundSong song) = 0;
    // A song's position, in seconds; it may land on the nearest row of the song. False for an
    // invalid handle.
    virtual bool songSetPosition(SoundSong song, double seconds) = 0;
    // The channel a stream or song plays on; -1 when it is not playing or the handle is invalid.
    virtual int channelOf(uint32_t handle) = 0;
};
