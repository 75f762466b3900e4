// ProbeMusicFile: what a music file holds, as the library's decoders find it.
#include <gtest/gtest.h>

#include <cmath>

#include "tests/audio/audio_test_support.h"
#include "platform/audio/music_probe.h"
#include "tests/support/fixtures/temp_dir.h"

namespace {
using Kind = MusicFileProbe::Kind;

// One file to probe and what the probe must report for it. As a plain function pointer, make
// accepts only lambdas that capture nothing, so each row carries its file names within its own
// lambda.
struct ProbeCase {
    const char* path;
    void (*make)();
    bool found;
    Kind kind;
    const char* format;
    // The 0 also serves rows whose length is not known in advance, such as the stream cut in half.
    double seconds;  // 0: not checked
    bool decodes;
    // Text the error must contain. An empty text is found in any string, so rows with "" leave the
    // error unchecked.
    const char* errorHas;
};

const ProbeCase kCases[] = {
    {"music\\clip.ogg", [] { copyClip("clip_44100_2.ogg", "music/clip.ogg"); }, true, Kind::Stream, "Ogg Vorbis", 3.0, true, ""},
    {"clip.mp3", [] { copyClip("clip_22050_1.mp3", "clip.mp3"); }, true, Kind::Stream, "MPEG audio", 3.0, true, ""},
    // The content decides, not the name.
    {"clip.dat", [] { copyClip("clip_48000_2.ogg", "clip.dat"); }, true, Kind::Stream, "Ogg Vorbis", 3.0, true, ""},
    {"tune.xm", [] { writeTune("tune.xm", ModuleFormat::Xm, 2.0); }, true, Kind::Module, "XM module", 0, true, ""},
    {"tune.mod", [] { writeTune("tune.mod", ModuleFormat::Mod, 2.0); }, true, Kind::Module, "MOD module", 0, true, ""},
    // Cut short, a stream is as long as what is left of it.
    {"half.ogg", [] { const std::string ogg = readClip("clip_44100_2.ogg"); writeFile("half.ogg", ogg.substr(0, ogg.size() / 2)); },
     true, Kind::Stream, "Ogg Vorbis", 0, true, ""},
    // Damaged within, it decodes up to the damage.
    {"scrambled.ogg", [] { std::string ogg = readClip("clip_44100_2.ogg"); for (size_t i = ogg.size() / 3; i < ogg.size() * 2 / 3; ++i) ogg[i] = static_cast<char>(i * 7919 >> 3); writeFile("scrambled.ogg", ogg); },
     true, Kind::Stream, "Ogg Vorbis", 3.0, false, "decodes only"},
    {"noise.xm", [] { writeFile("noise.xm", std::string(5000, '\x55')); }, true, Kind::None, "", 0, false, "not a format"},
    {"missing.ogg", [] {}, false, Kind::None, "", 0, false, "not found"},
};

TEST(SoundProbe, FindsTheFormatLengthAndWhetherTheFileDecodesWhole) {
    for (const ProbeCase& c : kCases) {
        SCOPED_TRACE(c.path);
        // Made anew for each row, and before make() runs, because the rows write and probe their
        // files under relative names.
        TempWorkDir dir;
        c.make();
        const MusicFileProbe probe = ProbeMusicFile(c.path);
        EXPECT_EQ(probe.found, c.found);
        EXPECT_EQ(probe.kind, c.kind);
        EXPECT_EQ(probe.format, c.format);
        // For scrambled.ogg the full 3 s is still expected although decodes is false: length and
        // decoding are judged apart.
        if (c.seconds > 0) {
            EXPECT_NEAR(probe.seconds, c.seconds, 0.06);
        }
        EXPECT_EQ(probe.decodes, c.decodes);
        EXPECT_NE(probe.error.find(c.errorHas), std::string::npos) << probe.error;
    }
}

// The probe is held to the length writeTune returns, not to the 2.0 passed in, and within a
// microsecond instead of the 0.06 s the table allows.
TEST(SoundProbe, AModulesLengthIsOnePass) {
    TempWorkDir dir;
    const double pass = writeTune("tune.xm", ModuleFormat::Xm, 2.0);
    EXPECT_NEAR(ProbeMusicFile("tune.xm").seconds, pass, 1e-6);
}
}  // namespace
