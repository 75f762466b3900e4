#include "sound/sound.h"

#include <algorithm>

#include "common/bytes.h"
#include "common/text_split.h"

namespace {
constexpr int kMixRate = 44100;
constexpr int kChannels = 32;
constexpr unsigned kStreamMode = kSoundLoopOff | kSound2D;

// The stream's end needs no handling: the callback only acknowledges it. It is registered
// without user data: the library calls it on its audio thread, and a stream may play on after
// the player is gone (its destruction makes no call into the library), so the library must hold
// no pointer to the player.
bool acknowledgeSync(SoundStream, void*, int, void*) { return true; }
}  // namespace

void TSound::closeMusic() {
    if (kind_ == kModule && songOpen_) library_.songFree(song_);
    if (libraryOpen_) library_.close();
    libraryOpen_ = streamOpen_ = songOpen_ = false;
}

TSound::Kind TSound::kindOf(std::string_view fileName) {
    const std::string ext = UpcaseAscii(ExtractExt(fileName));
    if (ext == ".OGG" || ext == ".MP3") return kStream;
    if (ext == ".IT" || ext == ".XMZ" || ext == ".MOD" || ext == ".XM" || ext == ".S3M") return kModule;
    return kNone;
}

void TSound::Load(std::string_view fileName) {
    if (playing_) Pause();
    if (loaded_) closeMusic();

    const Kind kind = kindOf(fileName);
    const std::string path(fileName);
    if (kind == kStream) {
        kind_ = kStream;
        library_.setOutput(kSoundOutputDefault);
        library_.init(kMixRate, kChannels, 0);
        libraryOpen_ = true;
        stream_ = library_.streamOpen(path.c_str(), kStreamMode, 0, 0);
        streamOpen_ = stream_ != 0;
        if (streamOpen_) library_.streamSetSyncCallback(stream_, acknowledgeSync, nullptr);
        loaded_ = true;  // even when the open failed
    } else if (kind == kModule) {
        kind_ = kModule;
        library_.setOutput(kSoundOutputDefault);
        library_.setMixer(kSoundMixerQualityAuto);
        library_.init(kMixRate, kChannels, 0);
        libraryOpen_ = true;
        song_ = library_.songLoad(path.c_str());
        songOpen_ = song_ != 0;
        if (songOpen_) {
            loaded_ = true;
        } else {
            library_.close();
            libraryOpen_ = false;
        }
    } else {
        return;  // unknown: nothing opened, FileName kept
    }
    fileName_ = path;
}

void TSound::Play() {
    if (kind_ == kModule) {
        if (songOpen_) library_.songPlay(song_);
        playing_ = true;
    } else if (kind_ == kStream && loaded_) {
        if (libraryOpen_) library_.setPaused(kSoundChannelAll, false);
        if (streamOpen_) library_.streamPlay(kSoundChannelFree, stream_);
        playing_ = true;
    }
}

void TSound::Pause() {
    if (kind_ == kModule) {
        if (songOpen_) library_.songStop(song_);
        playing_ = false;
    } else if (kind_ == kStream && playing_) {
        if (libraryOpen_) library_.setPaused(kSoundChannelAll, true);
        playing_ = false;
    }
}

void TSound::SetTime(int32_t milliseconds) {
    if (kind_ == kStream && loaded_ && !playing_ && streamOpen_)
        library_.streamSetTime(stream_, milliseconds);
}

namespace {
uint32_t playingHandle(TSound::Kind kind, bool streamOpen, SoundStream stream, bool songOpen, SoundSong song) {
    if (kind == TSound::kStream && streamOpen) return stream;
    if (kind == TSound::kModule && songOpen) return song;
    return 0;
}
}  // namespace

void TSound::SetPaused(bool paused) {
    const uint32_t handle = playingHandle(kind_, streamOpen_, stream_, songOpen_, song_);
    if (handle == 0 || !libraryOpen_) return;
    const int channel = library_.channelOf(handle);
    if (channel >= 0) library_.setPaused(channel, paused);
}

double TSound::streamLength() const {
    return kind_ == kStream && streamOpen_ && libraryOpen_ ? library_.streamLength(stream_) : 0;
}

void TSound::Seek(int32_t milliseconds, bool paused) {
    const uint32_t handle = playingHandle(kind_, streamOpen_, stream_, songOpen_, song_);
    if (handle == 0 || !libraryOpen_ || !playing_) return;
    milliseconds = std::max(milliseconds, 0);
    if (kind_ == kModule) {
        library_.songSetPosition(song_, milliseconds / 1000.0);  // a song repeats: it always plays
    } else {
        // A stream plays once; one that has ended is started again, where the seek says.
        if (library_.channelOf(stream_) < 0) library_.streamPlay(kSoundChannelFree, stream_);
        library_.streamSetTime(stream_, milliseconds);
    }
    if (paused) SetPaused(true);
}
