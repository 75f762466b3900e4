// sdl_sound_library.h: the sound library the player uses: modules and streams decoded, mixed
// and played on an SDL audio device. The whole interface of platform/audio.
//
//     SdlSoundLibrary& sound = SystemSoundLibrary();   // the process's library
//     sound.init(44100, 32, 0);                     // opens the audio device the first time
//     SoundSong song = sound.songLoad("data\\music.xm");
//     sound.songPlay(song);
//     ...
//     CloseSystemSoundLibrary();                    // before the process ends
//
// The capture, tests and benchmarks make a library without a device (Output::Pull) and read
// its mix through platform/audio/pull_output.h; what a music file holds is probed by
// platform/audio/music_probe.h. This header is what the player needs.
//
// Beyond the rules of sound_library.h:
// - Formats come from the content, not the file name. A stream is Ogg Vorbis or MPEG audio (MP3);
//   a song is any module libopenmpt reads (IT, XM, MOD, S3M, ...) or such a module inside a zip
//   archive (.XMZ). A module named .mod that holds an XM plays as the XM. A damaged file opens
//   nothing (0), or plays as far as it can be decoded.
// - The mix is stereo float at init's mix rate; streams at another rate or with another channel
//   count are converted. Each playing stream or song takes one of the mixer's channels.
// - setOutput and setMixer: there is one output and one mixer; they return whether the value
//   names them (kSoundOutputDefault, kSoundMixerQualityAuto) and change nothing.
// - init(mixRate 8000..192000, maxChannels >= 1, at most 32 are used; flags are ignored)
//   returns false for values outside those ranges. init on an open library closes it first.
//   Before init and after close, opens return 0 and every other operation false (or -1).
// - The device opens at the first init, stays open through close() and later inits (close
//   stops and frees what plays; the device then plays silence), and reopens when init asks for
//   another rate. With no device at all (no sound card, no sound server) init still returns true
//   and everything works, unheard; nothing is reported. CloseSystemSoundLibrary, or the
//   destructor, closes the device.
// - streamOpen: the stream plays once, whatever the mode. offset and length choose a byte
//   range of the file (0 and 0: the whole file).
// - streamPlay(channel, stream): channel is kSoundChannelFree or 0..maxChannels-1. A stream that
//   is already playing stays on its channel and goes on from where it is, unpaused: no second
//   copy starts. A stream that has played to its end starts again from its beginning.
// - streamSetTime: milliseconds clamped to [0, length], on a playing stream or not; a stream
//   not playing starts from there.
// - streamLength: the decoder's own count of the stream's frames over its rate, as
//   ProbeMusicFile gives it for the file, found without decoding; where playing or seeking has
//   got to changes nothing.
// - The sync callback runs once each time the stream plays to its end, with data null and
//   length 0, on the thread that renders (SDL's audio thread, or the caller of render) while
//   the library is locked: it must not call the library. Its result is ignored.
// - setPaused(kSoundChannelAll, p) pauses or resumes every playing channel, streams and songs
//   alike; with a channel number only that channel, false when it plays nothing. A paused
//   channel keeps its place and is silent; a channel that starts playing is unpaused.
// - songPlay starts the song from its beginning (on the channel it plays on, if it plays);
//   false when no channel is free. A song repeats from its start at its end, as tracker players
//   do. songStop silences it; songFree stops and frees it.
// - Every operation may be called from one thread while the device's thread renders.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "platform/audio/sound_library.h"

class SdlSoundLibrary final : public SoundLibrary {
public:
    enum class Output {
        Device,  // plays on the system's audio device
        Pull,    // no device: the mix is read with render()
    };

    explicit SdlSoundLibrary(Output output);
    ~SdlSoundLibrary() override;
    SdlSoundLibrary(const SdlSoundLibrary&) = delete;
    SdlSoundLibrary& operator=(const SdlSoundLibrary&) = delete;

    bool setOutput(int output) override;
    bool setMixer(int mixer) override;
    bool init(int mixRate, int maxChannels, unsigned flags) override;
    void close() override;

    SoundStream streamOpen(const char* path, unsigned mode, int offset, int length) override;
    bool streamSetSyncCallback(SoundStream stream, SoundSyncCallback callback, void* user) override;
    int streamPlay(int channel, SoundStream stream) override;
    bool streamSetTime(SoundStream stream, int milliseconds) override;
    double streamLength(SoundStream stream) override;  // the decoder's length at its own rate
    bool setPaused(int channel, bool paused) override;

    SoundSong songLoad(const char* path) override;
    bool songPlay(SoundSong song) override;
    bool songStop(SoundSong song) override;
    bool songFree(SoundSong song) override;
    bool songSetPosition(SoundSong song, double seconds) override;  // lands on a row (libopenmpt seeks by rows)
    int channelOf(uint32_t handle) override;

    bool deviceOpen();
    void closeDevice();

    // Why the last streamOpen or songLoad opened nothing: "not found", "an empty file", the
    // decoder's own words ("Ogg Vorbis: ...", "libopenmpt: ..."), ...; empty after one that
    // opened. For messages to the user; the sound-library interface itself reports nothing.
    const std::string& lastOpenError() const;

private:
    friend class PullOutput;  // reads the mix and the positions (pull_output.h)
    void render(float* stereo, int frames);

    struct State;  // decoders, mixer and device stay out of this header
    std::unique_ptr<State> state_;
};

// The process's library, playing on the system's audio device; made on first use.
SdlSoundLibrary& SystemSoundLibrary();
// Stops everything and closes the device, so that no audio thread outlives main. Safe to call
// when the library was never used, and more than once; it is also registered with atexit.
void CloseSystemSoundLibrary();
