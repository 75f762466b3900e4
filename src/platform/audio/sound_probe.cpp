// ProbeMusicFile: what a music file holds, found by the decoders the library plays it with.
#include <sys/stat.h>

#include <algorithm>
#include <cstdio>
#include <list>
#include <mutex>
#include <vector>

#include "platform/audio/music_probe.h"
#include "platform/audio/song_source.h"
#include "platform/audio/sound_file.h"
#include "platform/audio/stream_decoder.h"
#include "platform/audio/zip_module.h"
#include "platform/files/find_file.h"

namespace {
constexpr int kProbeRate = 44100;  // the music player's mix rate

std::string seconds(double s) {
    char text[32];
    std::snprintf(text, sizeof text, "%.1f s", s);
    return text;
}

void probeStream(std::unique_ptr<StreamDecoder> decoder, bool ogg, MusicFileProbe& probe) {
    probe.kind = MusicFileProbe::Kind::Stream;
    probe.format = ogg ? "Ogg Vorbis" : "MPEG audio";
    const int rate = decoder->rate();
    const int64_t length = decoder->length();
    std::vector<float> buffer(static_cast<size_t>(4096) * static_cast<size_t>(decoder->channels()));
    int64_t decoded = 0;
    for (int got; (got = decoder->read(buffer.data(), 4096)) > 0;) decoded += got;
    probe.seconds = static_cast<double>(length >= 0 ? length : decoded) / rate;
    // A damaged stream plays as far as it decodes; a tenth of a second short is still whole.
    const bool whole = decoded > 0 && (length < 0 || decoded + rate / 10 >= length);
    probe.decodes = whole;
    if (decoded == 0)
        probe.error = "decodes to nothing";
    else if (!whole)
        probe.error = "decodes only " + seconds(static_cast<double>(decoded) / rate) + " of " + seconds(probe.seconds);
}

void probeModule(const std::string& bytes, MusicFileProbe& probe) {
    std::unique_ptr<SongSource> song = SongSource::load(bytes, kProbeRate);
    if (!song) {
        probe.error = IsZipArchive(bytes) ? "a zip archive without a module the sound library reads"
                                          : "not a format the sound library plays";
        return;
    }
    probe.kind = MusicFileProbe::Kind::Module;
    probe.format = song->formatName() + " module" + (IsZipArchive(bytes) ? " in a zip archive" : "");
    probe.seconds = song->lengthSeconds();
    // One pass rendered; the song repeats at its end, so no more than its length is asked for.
    const int64_t frames = static_cast<int64_t>(probe.seconds * kProbeRate);
    std::vector<float> buffer(2 * 4096);
    int64_t rendered = 0;
    while (rendered < frames) {
        const int got = song->render(buffer.data(), static_cast<int>(std::min<int64_t>(4096, frames - rendered)));
        if (got <= 0) break;
        rendered += got;
    }
    probe.decodes = rendered > 0;
    if (!probe.decodes) probe.error = "renders nothing";
}
}  // namespace

MusicFileProbe ProbeMusicFile(const char* path) {
    MusicFileProbe probe;
    const FoundFile file = FindFile(path ? path : "");
    probe.path = file.path;
    probe.caseDiffers = file.caseDiffers;
    struct stat info;
    probe.found = file.found && stat(file.path.c_str(), &info) == 0 && S_ISREG(info.st_mode);
    if (!probe.found) {
        probe.error = file.path.empty() ? "no file named" : "not found";
        return probe;
    }
    std::string bytes;
    if (!ReadSoundFile(path, 0, 0, bytes)) {
        probe.error = "empty or unreadable";
        return probe;
    }
    // The library's own order: a stream when the stream decoders take the bytes, else a module.
    const bool ogg = bytes.compare(0, 4, "OggS") == 0;  // the stream decoder's test for Ogg
    if (std::unique_ptr<StreamDecoder> decoder = OpenStreamDecoder(bytes)) {
        probeStream(std::move(decoder), ogg, probe);
        return probe;
    }
    if (ogg) {
        probe.format = "Ogg";
        probe.error = "an Ogg file the Vorbis decoder does not open";
        return probe;
    }
    probeModule(bytes, probe);
    return probe;
}

namespace {
// The rows of the modules read last, by their bytes. libopenmpt places a row in time by playing
// the song from its start to it, so reading every row costs the square of the song's length
// (about half a second for 64 patterns of 64 rows); a source built again, an inspection and the
// preview's timeline ask for the same module's rows, and take them from here.
struct ProbedModule {
    std::string bytes;
    ModuleRowTimes times;
};
std::mutex g_probedLock;
std::list<ProbedModule> g_probed;  // the one used last first
constexpr size_t kProbedModules = 4;
}  // namespace

ModuleRowTimes ProbeModuleRows(const char* path) {
    ModuleRowTimes times;
    std::string bytes;
    if (!ReadSoundFile(path ? path : "", 0, 0, bytes)) {
        times.error = "cannot read it";
        return times;
    }
    {
        const std::lock_guard<std::mutex> hold(g_probedLock);
        for (auto it = g_probed.begin(); it != g_probed.end(); ++it)
            if (it->bytes == bytes) {
                g_probed.splice(g_probed.begin(), g_probed, it);
                return it->times;
            }
    }
    std::string whyNot;
    std::unique_ptr<SongSource> song = SongSource::load(bytes, kProbeRate, &whyNot);
    if (!song) {
        times.error = "not a module: " + whyNot;
        return times;
    }
    times.seconds = song->rowSeconds();
    song->notes(times);
    const std::lock_guard<std::mutex> hold(g_probedLock);
    g_probed.push_front({std::move(bytes), times});
    if (g_probed.size() > kProbedModules) g_probed.pop_back();
    return times;
}
