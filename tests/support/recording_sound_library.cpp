/*
 * Turns each call into text, appends it to `calls`, and checks its handle against the sets of open
 * streams and songs. Calls are recorded even when they fail; the checks add the same text to
 * `misuse` with the reason. Streams and songs draw their handles from one counter, so a number
 * never names both. init() must come before the calls that pass through checkOpen, while setOutput
 * and setMixer are accepted at any time.
 */
#include "recording_sound_library.h"

namespace {
// Tests compare this text exactly, so it has no spaces: "init" with 44100, 32 and 0 gives
// "init(44100,32,0)".
std::string join(const std::string& name, std::initializer_list<std::string> args) {
    std::string text = name + "(";
    bool first = true;
    for (const auto& arg : args) {
        if (!first) text += ',';
        text += arg;
        first = false;
    }
    return text + ")";
}
std::string str(long long v) { return std::to_string(v); }
}  // namespace

bool RecordingSoundLibrary::checkOpen(const std::string& call) {
    if (initialised_) return true;
    misuse.push_back(call + " while closed");
    return false;
}

bool RecordingSoundLibrary::checkStream(const std::string& call, SoundStream stream) {
    // Stopping here leaves one misuse entry for a call on a closed library, not a second one about
    // its handle.
    if (!checkOpen(call)) return false;
    if (streams_.count(stream)) return true;
    misuse.push_back(call + (stream == 0 ? " with an empty handle" : " with a closed handle"));
    return false;
}

bool RecordingSoundLibrary::checkSong(const std::string& call, SoundSong song) {
    if (!checkOpen(call)) return false;
    if (songs_.count(song)) return true;
    misuse.push_back(call + (song == 0 ? " with an empty handle" : " with a freed handle"));
    return false;
}

bool RecordingSoundLibrary::setOutput(int output) {
    calls.push_back(join("setOutput", {str(output)}));
    return true;
}

bool RecordingSoundLibrary::setMixer(int mixer) {
    calls.push_back(join("setMixer", {str(mixer)}));
    return true;
}

bool RecordingSoundLibrary::init(int mixRate, int maxChannels, unsigned flags) {
    calls.push_back(join("init", {str(mixRate), str(maxChannels), str(flags)}));
    initialised_ = true;
    return true;
}

void RecordingSoundLibrary::close() {
    calls.push_back("close()");
    // Dropping the handles makes a later use of them count as misuse even after a new init().
    // nextHandle_ is not reset, so an old number cannot come back as a valid handle.
    initialised_ = false;
    streams_.clear();
    songs_.clear();
}

SoundStream RecordingSoundLibrary::streamOpen(const char* path, unsigned mode, int offset, int length) {
    std::string call = join("streamOpen", {path, str(mode), str(offset), str(length)});
    SoundStream handle = 0;
    // The counter moves only when the open succeeds: after a failure, which returns 0, the next
    // success gets the number the failed call would have had. A path in failingPaths is an
    // ordinary failure and is not noted as misuse.
    if (checkOpen(call) && !failingPaths.count(path)) streams_.insert(handle = nextHandle_++);
    calls.push_back(call + "=" + str(handle));
    return handle;
}

bool RecordingSoundLibrary::streamSetSyncCallback(SoundStream stream, SoundSyncCallback callback, void* user) {
    const std::string call = join("streamSetSyncCallback", {str(stream)});
    calls.push_back(call);
    // Stored even when the handle turns out to be bad. The recorded text leaves out the callback
    // and user pointers, whose values a test could not write down beforehand.
    syncCallback = callback;
    syncUser = user;
    return checkStream(call, stream);
}

int RecordingSoundLibrary::streamPlay(int channel, SoundStream stream) {
    const std::string call = join("streamPlay", {str(channel), str(stream)});
    calls.push_back(call);
    // A valid stream reports channel 0 whatever channel was asked for, in step with channelOf.
    return checkStream(call, stream) ? 0 : -1;
}

bool RecordingSoundLibrary::streamSetTime(SoundStream stream, int milliseconds) {
    const std::string call = join("streamSetTime", {str(stream), str(milliseconds)});
    calls.push_back(call);
    return checkStream(call, stream);
}

double RecordingSoundLibrary::streamLength(SoundStream stream) {
    const std::string call = join("streamLength", {str(stream)});
    calls.push_back(call);
    return checkStream(call, stream) ? streamSeconds : 0;
}

bool RecordingSoundLibrary::setPaused(int channel, bool paused) {
    const std::string call = join("setPaused", {str(channel), paused ? "true" : "false"});
    calls.push_back(call);
    return checkOpen(call);
}

SoundSong RecordingSoundLibrary::songLoad(const char* path) {
    std::string call = join("songLoad", {path});
    SoundSong handle = 0;
    if (checkOpen(call) && !failingPaths.count(path)) songs_.insert(handle = nextHandle_++);
    calls.push_back(call + "=" + str(handle));
    return handle;
}

bool RecordingSoundLibrary::songPlay(SoundSong song) {
    const std::string call = join("songPlay", {str(song)});
    calls.push_back(call);
    return checkSong(call, song);
}

bool RecordingSoundLibrary::songStop(SoundSong song) {
    const std::string call = join("songStop", {str(song)});
    calls.push_back(call);
    return checkSong(call, song);
}

bool RecordingSoundLibrary::songFree(SoundSong song) {
    const std::string call = join("songFree", {str(song)});
    calls.push_back(call);
    // The handle is erased only after it passes, so freeing a song twice notes "with a freed
    // handle" on the second call.
    if (!checkSong(call, song)) return false;
    songs_.erase(song);
    return true;
}

bool RecordingSoundLibrary::songSetPosition(SoundSong song, double seconds) {
    // std::to_string writes six decimals, so 1.5 seconds on song 1 is recorded as
    // "songSetPosition(1,1.500000)".
    const std::string call = join("songSetPosition", {str(song), std::to_string(seconds)});
    calls.push_back(call);
    return checkSong(call, song);
}

int RecordingSoundLibrary::channelOf(uint32_t handle) {
    // Every open stream or song counts as playing on channel 0: no test here needs more.
    const std::string call = join("channelOf", {str(handle)});
    calls.push_back(call);
    // An unknown handle just gives -1 here, without an entry in `misuse`.
    return streams_.count(handle) || songs_.count(handle) ? 0 : -1;
}
