// song_source.h: a tracker module (IT, XM, MOD, S3M and the other formats libopenmpt reads, or
// an XM inside a zip archive) rendered as stereo float at the mix rate. Internal to the audio
// layer.
//
//     auto song = SongSource::load(fileBytes, 44100);  // null: no module in these bytes
//     song->rewind();
//     song->render(out, 1024);
//
// The song repeats from its start when it reaches its end, as tracker players do (a module that
// jumps back to a pattern of its own loops there instead).
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/audio/mix_source.h"
#include "platform/audio/music_probe.h"

struct openmpt_module;

class SongSource final : public MixSource {
public:
    // Null when the bytes hold no module; then `whyNot`, when given, says why (libopenmpt's own
    // words, or what the archive held).
    static std::unique_ptr<SongSource> load(const std::string& bytes, int mixRate, std::string* whyNot = nullptr);
    ~SongSource() override;

    int render(float* stereo, int frames) override;
    void rewind();
    double lengthSeconds() const;  // one pass
    double positionSeconds() const;
    void seekSeconds(double seconds);  // clamped by libopenmpt to the song's length
    std::string formatName() const;  // the module's format as libopenmpt names it ("XM", "IT", ...)
    // When the song reaches each row of each order of its sequence, in seconds: libopenmpt's own
    // reckoning, which follows every change of tempo and speed. Leaves the song at its start.
    std::vector<std::vector<double>> rowSeconds();
    // Every note of the patterns along the sequence, with its channel's count and the module's
    // count of instruments (of samples, when it has no instruments).
    void notes(ModuleRowTimes& into) const;

private:
    SongSource(openmpt_module* module, int mixRate) : module_(module), mixRate_(mixRate) {}
    openmpt_module* module_;
    int mixRate_;
};
