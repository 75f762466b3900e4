/*
 * Opens streams and songs into handle-keyed maps, starts and stops them on a mixer, and hands out
 * the mixed frames. Files are read and parsed without the lock, and the finished source is then
 * stored under it, so rendering is not held up by loading. The mixer gets plain pointers to
 * sources that the maps own, which is why a source is stopped before it is freed. One mutex joins
 * the controlling thread and the rendering thread, and operations on handles do nothing useful
 * until init has set the initialised flag. PullOutput reads the same state under the same lock,
 * and the device's thread renders through it too.
 */
#include "platform/audio/sdl_sound_library.h"

#include "platform/audio/pull_output.h"

#include <algorithm>
#include <map>
#include <mutex>
#include <string>
#include <vector>

#include "platform/audio/audio_device.h"
#include "platform/audio/mix_history.h"
#include "platform/audio/mixer.h"
#include "platform/audio/song_source.h"
#include "platform/audio/sound_file.h"
#include "platform/audio/stream_source.h"

namespace {
constexpr int kMinRate = 8000;
constexpr int kMaxRate = 192000;
constexpr const char* kNotInitialised = "the sound library is not initialised";

// The device's thread pulls the mix as a capture does.
void renderDevice(void* library, float* stereo, int frames) {
    // Library::render is private; PullOutput is its friend and so the way in for a free function.
    PullOutput(*static_cast<SdlSoundLibrary*>(library)).render(stereo, frames);
}
}  // namespace

// Everything the library holds, split by who may touch it: the device and openError belong to the
// controlling thread, the members after the mutex to whoever holds it.
struct SdlSoundLibrary::State {
    struct Stream {
        std::unique_ptr<StreamSource> source;
        SoundSyncCallback callback = nullptr;
        void* user = nullptr;
    };

    // Room for one ended source per channel up front, so that noting them while rendering need not
    // allocate on the audio thread.
    explicit State(Output o) : output(o) { ended.reserve(Mixer::kMaxChannels); }

    // Call with the mutex held, and use the pointer only while it is held. Null for an unknown
    // handle or a library that is not initialised, so callers need one check for both.
    Stream* stream(SoundStream handle) {
        auto it = streams.find(handle);
        return initialised && it != streams.end() ? &it->second : nullptr;
    }
    SongSource* song(SoundSong handle) {
        auto it = songs.find(handle);
        return initialised && it != songs.end() ? it->second.get() : nullptr;
    }

    const Output output;
    AudioDevice device;   // opened and closed only by the controlling thread, never under the lock
    bool deviceTried = false;

    std::mutex mutex;  // guards everything below; the device's thread renders under it
    bool initialised = false;
    int mixRate = 0;
    Mixer mixer;
    std::map<SoundStream, Stream> streams;
    std::map<SoundSong, std::unique_ptr<SongSource>> songs;
    // Starts at 1 because 0 is what a failed open returns. Sharing the counter lets channelOf look
    // a handle up in both maps without confusing a stream with a song.
    uint32_t nextHandle = 1;  // shared by streams and songs, never reused
    std::vector<MixSource*> ended;
    MixHistory history;  // what render handed out last, for PullOutput::recent

    std::string openError;  // only the controlling thread opens, so it needs no lock
};

SdlSoundLibrary::SdlSoundLibrary(Output output) : state_(std::make_unique<State>(output)) {}

SdlSoundLibrary::~SdlSoundLibrary() {
    // The device goes first: its thread calls render on this object, so it has to be gone before
    // the state is torn down.
    closeDevice();
    close();
}

bool SdlSoundLibrary::setOutput(int output) { return output == kSoundOutputDefault; }

bool SdlSoundLibrary::setMixer(int mixer) { return mixer == kSoundMixerQualityAuto; }

bool SdlSoundLibrary::init(int mixRate, int maxChannels, unsigned /*flags*/) {
    // Refused values return before close, so a bad init leaves a running library as it was.
    if (mixRate < kMinRate || mixRate > kMaxRate || maxChannels < 1) return false;
    close();
    State& s = *state_;
    if (s.output == Output::Device) {
        // One attempt per device: a missing device stays missing, and the run stays silent.
        bool rateChanged = s.device.isOpen() && s.device.rate() != mixRate;
        // Going from 44100 to 48000 on an open device opens it again; a device that failed to open
        // is not open, so rateChanged stays false and it is not retried until closeDevice clears
        // deviceTried.
        if (!s.deviceTried || rateChanged) {
            s.deviceTried = true;
            // The device's thread may call render from here on, before the lock below is taken; it
            // gets silence because close has cleared initialised. The outcome is not examined, so
            // init goes on without a device.
            s.device.open(mixRate, renderDevice, this);
        }
    }
    std::lock_guard lock(s.mutex);
    s.mixRate = mixRate;
    s.mixer.reset(maxChannels);
    s.history.clear();
    s.initialised = true;
    return true;
}

void SdlSoundLibrary::close() {
    State& s = *state_;
    // Declared before the lock so that decoders are destroyed after it is released.
    std::map<SoundStream, State::Stream> streams;
    std::map<SoundSong, std::unique_ptr<SongSource>> songs;
    std::lock_guard lock(s.mutex);
    s.initialised = false;
    s.mixRate = 0;
    // The mixer lets go of its pointers before the maps that own the sources are emptied.
    s.mixer.reset(Mixer::kMaxChannels);
    s.history.clear();
    streams.swap(s.streams);
    songs.swap(s.songs);
}

SoundStream SdlSoundLibrary::streamOpen(const char* path, unsigned /*mode*/, int offset, int length) {
    State& s = *state_;
    s.openError.clear();
    // Takes and releases the lock by itself, so it must not be called with the mutex held. The
    // rate is kept to build the source and to compare again below.
    int rate = PullOutput(*this).mixRate();
    if (rate == 0) {
        s.openError = kNotInitialised;
        return 0;
    }
    // Reading and parsing the file happen without the lock: the audio thread keeps playing.
    std::string bytes;
    if (!ReadSoundFile(path, offset, length, bytes, &s.openError)) return 0;
    std::unique_ptr<StreamSource> source = StreamSource::open(std::move(bytes), rate, &s.openError);
    if (!source) return 0;
    std::lock_guard lock(s.mutex);
    // The source was built for `rate` outside the lock; if the library was closed or given another
    // rate since then, it would not fit the mix. It was declared before the lock, so it is
    // destroyed after the release.
    if (!s.initialised || s.mixRate != rate) {
        s.openError = "the sound library was closed or initialised again meanwhile";
        return 0;
    }
    SoundStream handle = s.nextHandle++;
    s.streams[handle].source = std::move(source);
    return handle;
}

bool SdlSoundLibrary::streamSetSyncCallback(SoundStream stream, SoundSyncCallback callback, void* user) {
    std::lock_guard lock(state_->mutex);
    State::Stream* entry = state_->stream(stream);
    if (!entry) return false;
    entry->callback = callback;
    entry->user = user;
    return true;
}

int SdlSoundLibrary::streamPlay(int channel, SoundStream stream) {
    std::lock_guard lock(state_->mutex);
    State::Stream* entry = state_->stream(stream);
    if (!entry) return -1;
    // A stream that has played out is rewound first; when that seek fails, nothing starts.
    if (entry->source->ended() && !entry->source->seekMs(0)) return -1;
    // The mixer takes -1 as its sign for any free channel.
    return state_->mixer.start(entry->source.get(), channel == kSoundChannelFree ? -1 : channel);
}

bool SdlSoundLibrary::streamSetTime(SoundStream stream, int milliseconds) {
    std::lock_guard lock(state_->mutex);
    State::Stream* entry = state_->stream(stream);
    return entry && entry->source->seekMs(milliseconds);
}

double SdlSoundLibrary::streamLength(SoundStream stream) {
    std::lock_guard lock(state_->mutex);
    State::Stream* entry = state_->stream(stream);
    return entry ? entry->source->lengthSeconds() : 0;
}

bool SdlSoundLibrary::setPaused(int channel, bool paused) {
    std::lock_guard lock(state_->mutex);
    if (!state_->initialised) return false;
    if (channel != kSoundChannelAll) return state_->mixer.setPaused(channel, paused);
    state_->mixer.setAllPaused(paused);
    return true;
}

SoundSong SdlSoundLibrary::songLoad(const char* path) {
    State& s = *state_;
    s.openError.clear();
    int rate = PullOutput(*this).mixRate();
    if (rate == 0) {
        s.openError = kNotInitialised;
        return 0;
    }
    std::string bytes;
    if (!ReadSoundFile(path, 0, 0, bytes, &s.openError)) return 0;
    // The bytes are passed without a move, unlike in streamOpen, and are dropped when this call
    // returns.
    std::unique_ptr<SongSource> song = SongSource::load(bytes, rate, &s.openError);
    if (!song) return 0;
    std::lock_guard lock(s.mutex);
    if (!s.initialised || s.mixRate != rate) {
        s.openError = "the sound library was closed or initialised again meanwhile";
        return 0;
    }
    SoundSong handle = s.nextHandle++;
    s.songs[handle] = std::move(song);
    return handle;
}

bool SdlSoundLibrary::songPlay(SoundSong song) {
    std::lock_guard lock(state_->mutex);
    SongSource* source = state_->song(song);
    if (!source) return false;
    // Done before start, so a song that is already playing also goes back to its beginning.
    source->rewind();
    return state_->mixer.start(source, -1) >= 0;
}

bool SdlSoundLibrary::songStop(SoundSong song) {
    std::lock_guard lock(state_->mutex);
    SongSource* source = state_->song(song);
    if (!source) return false;
    state_->mixer.stop(source);
    return true;
}

bool SdlSoundLibrary::songFree(SoundSong song) {
    std::unique_ptr<SongSource> freed;  // destroyed after the lock is released
    std::lock_guard lock(state_->mutex);
    SongSource* source = state_->song(song);
    if (!source) return false;
    state_->mixer.stop(source);
    // Moved out before the erase; erasing the entry as it stands would destroy the decoder while
    // the lock is held.
    freed = std::move(state_->songs[song]);
    state_->songs.erase(song);
    return true;
}

void SdlSoundLibrary::render(float* stereo, int frames) {
    State& s = *state_;
    std::lock_guard lock(s.mutex);
    if (!s.initialised) {
        // Two floats per frame: 512 frames clear 1024 values. A negative count clears nothing.
        std::fill(stereo, stereo + 2 * static_cast<size_t>(std::max(frames, 0)), 0.0f);
        return;
    }
    // clear keeps the reserved capacity.
    s.ended.clear();
    s.mixer.render(stereo, frames, s.ended);
    s.history.record(stereo, frames);
    // The mixer reports sources, not handles, so each is searched for among the streams; a song
    // matches none and gets no callback. The callbacks run with the mutex held, and std::mutex is
    // not recursive, so one that called back into the library would lock up.
    for (MixSource* source : s.ended) {
        for (auto& [handle, entry] : s.streams)
            if (entry.source.get() == source && entry.callback) entry.callback(handle, nullptr, 0, entry.user);
    }
}


bool SdlSoundLibrary::songSetPosition(SoundSong song, double seconds) {
    std::lock_guard lock(state_->mutex);
    SongSource* source = state_->song(song);
    if (!source) return false;
    source->seekSeconds(seconds);
    return true;
}

int SdlSoundLibrary::channelOf(uint32_t handle) {
    std::lock_guard lock(state_->mutex);
    if (State::Stream* entry = state_->stream(handle)) return state_->mixer.channelOf(entry->source.get());
    if (SongSource* song = state_->song(handle)) return state_->mixer.channelOf(song);
    return -1;
}

// A reference to the stored text: the next streamOpen or songLoad overwrites it, so copy it to
// keep it.
const std::string& SdlSoundLibrary::lastOpenError() const { return state_->openError; }

bool SdlSoundLibrary::deviceOpen() { return state_->device.isOpen(); }

void SdlSoundLibrary::closeDevice() {
    state_->device.close();  // waits for the audio thread, which may be waiting for the lock
    // Lets the next init try to open a device again.
    state_->deviceTried = false;
}

void PullOutput::render(float* stereo, int frames) { library_.render(stereo, frames); }

int PullOutput::mixRate() {
    SdlSoundLibrary::State& s = *library_.state_;
    std::lock_guard lock(s.mutex);
    // 0 doubles as the sign for "not initialised", which both open functions rely on.
    return s.initialised ? s.mixRate : 0;
}

int PullOutput::recent(float* stereo, int frames) {
    SdlSoundLibrary::State& s = *library_.state_;
    std::lock_guard lock(s.mutex);
    if (!s.initialised) {
        std::fill(stereo, stereo + 2 * static_cast<size_t>(std::max(frames, 0)), 0.0f);
        return 0;
    }
    s.history.latest(stereo, frames);
    return s.mixRate;
}

int64_t PullOutput::streamTimeMs(SoundStream stream) {
    SdlSoundLibrary::State& s = *library_.state_;
    std::lock_guard lock(s.mutex);
    SdlSoundLibrary::State::Stream* entry = s.stream(stream);
    // The position comes from the source, so it is known whether or not the stream is playing.
    return entry ? entry->source->positionMs() : -1;
}

double PullOutput::songPosition(SoundSong song) {
    SdlSoundLibrary::State& s = *library_.state_;
    std::lock_guard lock(s.mutex);
    SongSource* source = s.song(song);
    return source ? source->positionSeconds() : -1;
}
