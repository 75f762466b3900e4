// Files that are empty, missing, truncated, scrambled or named for another format: each row says
// which it does: open nothing and say why (lastOpenError), or open and play what it can and end,
// or, a good file under a wrong name, play as the intact file.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>

#include "tests/audio/audio_test_support.h"
#include "tests/support/fixtures/temp_dir.h"

namespace {

enum class Expect {
    Nothing,   // opens nothing: the handle is 0
    Damaged,   // opens, plays what it can within bounds and, for a stream, ends in time
    AsIntact,  // plays as the intact file does
};

// One row of the table. The name is both the file written to disk, extension included, and the
// source of the test's name. Content comes from a function, so clips are read and tunes composed
// while the test runs, not while the table is initialised.
struct DamageCase {
    const char* name;
    bool song;
    std::string (*content)();
    Expect expect;
    // For AsIntact: the same music in a correctly named file, to compare with.
    const char* intactName = nullptr;
    std::string (*intactContent)() = nullptr;
    // For Nothing: what lastOpenError must contain.
    const char* why = "";
};

std::string ogg() { return readClip("clip_44100_2.ogg"); }
std::string mp3() { return readClip("clip_44100_2.mp3"); }
std::string xm() { return WriteModule(ComposeTune({.seconds = 2}), ModuleFormat::Xm); }
std::string mod() { return WriteModule(ComposeTune({.seconds = 2}), ModuleFormat::Mod); }

// Keeps the front of the data: 0.8 of 1000 bytes leaves the first 800.
std::string cut(const std::string& s, double kept) { return s.substr(0, static_cast<size_t>(s.size() * kept)); }
std::string noise(size_t size) {
    std::string s(size, '\0');
    // The fixed seed gives the same bytes on every run, so a failure can be repeated. The top byte
    // is taken because the low bits of such a generator repeat after short periods.
    uint32_t seed = 99;
    for (char& c : s) c = static_cast<char>((seed = seed * 1664525u + 1013904223u) >> 24);
    return s;
}
// A tenth of the file, from its middle on, overwritten with noise.
std::string scrambled(std::string s) {
    // The noise replaces as many bytes as it has, so the file keeps its size, its header and its
    // tail: of 1000 bytes, 500 to 599 change.
    std::string n = noise(s.size() / 10);
    s.replace(s.size() / 2, n.size(), n);
    return s;
}

// The bool, not the extension, picks the opening call: ogg_named.mp3 goes to streamOpen and tune
// data to songLoad. The AsIntact rows therefore hold only if the content decides the format. Such
// a row needs both intact fields, which the test uses without checking them for null.
const DamageCase kCases[] = {
    {"empty.ogg", false, [] { return std::string(); }, Expect::Nothing, nullptr, nullptr, "an empty file"},
    {"noise.ogg", false, [] { return noise(20000); }, Expect::Nothing, nullptr, nullptr, "neither Ogg Vorbis nor MPEG audio"},
    {"noise.mp3", false, [] { return noise(20000); }, Expect::Nothing},
    {"module.ogg", false, xm, Expect::Nothing, nullptr, nullptr, "neither Ogg Vorbis nor MPEG audio"},
    {"module.mp3", false, mod, Expect::Nothing},
    {"headers_only.ogg", false, [] { return ogg().substr(0, 200); }, Expect::Nothing, nullptr, nullptr, "Ogg Vorbis: "},
    {"cut.ogg", false, [] { return cut(ogg(), 0.8); }, Expect::Damaged},
    {"cut.mp3", false, [] { return cut(mp3(), 0.8); }, Expect::Damaged},
    {"scrambled.ogg", false, [] { return scrambled(ogg()); }, Expect::Damaged},
    {"scrambled.mp3", false, [] { return scrambled(mp3()); }, Expect::Damaged},
    {"ogg_named.mp3", false, ogg, Expect::AsIntact, "intact.ogg", ogg},
    {"mp3_named.ogg", false, mp3, Expect::AsIntact, "intact.mp3", mp3},

    {"empty.xm", true, [] { return std::string(); }, Expect::Nothing, nullptr, nullptr, "an empty file"},
    {"noise.it", true, [] { return noise(20000); }, Expect::Nothing, nullptr, nullptr, "libopenmpt: not a module format"},
    {"stream.xm", true, ogg, Expect::Nothing, nullptr, nullptr, "libopenmpt: not a module format"},
    {"stream.mod", true, mp3, Expect::Nothing},
    {"text_in.xmz", true, [] { return PackXmz("not a module", "tune.xm"); }, Expect::Nothing},
    {"cut.xmz", true, [] { return cut(PackXmz(xm(), "tune.xm"), 0.5); }, Expect::Nothing, nullptr, nullptr, "a zip archive without a readable module"},
    {"header_only.xm", true, [] { return xm().substr(0, 80); }, Expect::Nothing, nullptr, nullptr, "libopenmpt: not a module format"},
    {"cut.xm", true, [] { return cut(xm(), 0.5); }, Expect::Damaged},
    {"cut.mod", true, [] { return cut(mod(), 0.5); }, Expect::Damaged},
    {"scrambled.xm", true, [] { return scrambled(xm()); }, Expect::Damaged},
    {"scrambled.mod", true, [] { return scrambled(mod()); }, Expect::Damaged},
    {"xm_named.mod", true, xm, Expect::AsIntact, "intact.xm", xm},
    {"mod_named.xm", true, mod, Expect::AsIntact, "intact.mod", mod},
    {"mod_in.xmz", true, [] { return PackXmz(mod(), "tune.mod"); }, Expect::AsIntact, "intact.mod", mod},
};

class DamagedFileTest : public testing::TestWithParam<DamageCase> {
protected:
    // Nothing opens before init, so a failure here has to stop the test; a fatal failure in SetUp
    // skips its body.
    void SetUp() override { ASSERT_TRUE(lib.init(44100, 32, 0)); }
    uint32_t open(const char* path) {
        return GetParam().song ? lib.songLoad(path) : lib.streamOpen(path, kSoundLoopOff | kSound2D, 0, 0);
    }
    // What a song or a stream plays in its first 3.5 s.
    std::vector<float> play(uint32_t handle) {
        // EXPECT rather than ASSERT, because ASSERT returns without a value and so does not
        // compile in a function that returns a vector.
        if (GetParam().song) {
            EXPECT_TRUE(lib.songPlay(handle));
        } else {
            EXPECT_GE(lib.streamPlay(kSoundChannelFree, handle), 0);
        }
        // 3.5 s outlast the 3 s clips, so a stream has reached its end and given up its channel
        // when this returns.
        std::vector<float> mix = renderMs(lib, 3500);
        // A song repeats and would still sound under the next one played, spoiling the comparison
        // with the intact file. The handle is dead after this, so a caller can't use it again.
        if (GetParam().song) lib.songFree(handle);
        return mix;
    }

    // Declared before the library, so it is destroyed after it: the library is gone by the time
    // the folder's destructor runs.
    TempWorkDir dir;
    SdlSoundLibrary lib{SdlSoundLibrary::Output::Pull};
};

// Writes the row's content under its name, opens it and follows the row's expectation. Rows that
// expect nothing stop after the reason is checked; the others are played, and AsIntact rows are
// then compared with a second rendering of the correctly named file.
TEST_P(DamagedFileTest, OpensNothingOrPlaysWhatItCan) {
    const DamageCase& c = GetParam();
    writeFile(c.name, c.content());
    uint32_t handle = open(c.name);
    if (c.expect == Expect::Nothing) {
        EXPECT_EQ(handle, 0u);
        EXPECT_NE(lib.lastOpenError(), "");
        EXPECT_NE(lib.lastOpenError().find(c.why), std::string::npos) << lib.lastOpenError();
        return;
    }
    ASSERT_NE(handle, 0u) << lib.lastOpenError();
    EXPECT_EQ(lib.lastOpenError(), "") << "an open that succeeds leaves no reason";

    std::vector<float> mix = play(handle);
    // ASSERT stops at the first bad sample; with EXPECT one broken file could report up to 308700
    // of them. NaN and infinity are ruled out along with values beyond full scale.
    for (float v : mix) ASSERT_TRUE(std::isfinite(v) && std::fabs(v) <= 1.0f);
    if (!c.song) {
        // Songs are left out: they repeat, and play has already freed the handle.
        EXPECT_EQ(lib.channelOf(handle), -1) << "a stream ends within its length";
    }

    if (c.expect == Expect::AsIntact) {
        writeFile(c.intactName, c.intactContent());
        // The same library plays both files, one after the other. The first source has ended or
        // been freed by now, so this rendering holds the intact file alone.
        std::vector<float> expected = play(open(c.intactName));
        // The count is in frames, half the number of floats: 154350 for 3.5 s at 44100 Hz.
        EXPECT_LT(rmsDifference(mix, 0, expected, 0, static_cast<long>(mix.size() / 2)), 1e-4);
        // Two silent renderings would also match, so the music must be heard as well.
        EXPECT_GT(peak(mix), 0.1);
    }
}

TEST(MissingFileTest, MissingFilesAndFoldersOpenNothing) {
    TempWorkDir dir;
    // Folders with music names: the path exists and the extension fits, yet there is no file to
    // read.
    std::filesystem::create_directories("music.ogg");
    std::filesystem::create_directories("music.xm");
    SdlSoundLibrary lib(SdlSoundLibrary::Output::Pull);
    ASSERT_TRUE(lib.init(44100, 32, 0));
    const std::pair<const char*, const char*> cases[] = {
        {"missing.ogg", "not found"}, {"music.ogg", "a directory, not a file"}, {"", "no file name"},
        {"music\\", "not found"}};
    for (const auto& [path, why] : cases) {
        SCOPED_TRACE(path);
        EXPECT_EQ(lib.streamOpen(path, kSoundLoopOff, 0, 0), 0u);
        EXPECT_EQ(lib.lastOpenError(), why);
        // Both ways of opening have to give the same reason for the same path.
        EXPECT_EQ(lib.songLoad(path), 0u);
        EXPECT_EQ(lib.lastOpenError(), why);
    }
    EXPECT_EQ(lib.songLoad("music.xm"), 0u);
    // A null path is refused with handle 0, like any other name that can't be opened.
    EXPECT_EQ(lib.streamOpen(nullptr, kSoundLoopOff, 0, 0), 0u);
    EXPECT_EQ(lib.songLoad(nullptr), 0u);
}

INSTANTIATE_TEST_SUITE_P(Files, DamagedFileTest, testing::ValuesIn(kCases),
                         [](const testing::TestParamInfo<DamageCase>& p) {
                             // The test framework wants unique names made of letters, digits and
                             // underscores, so cut.ogg becomes stream_cut_ogg. Two rows of one
                             // kind whose names differ only in punctuation would collide.
                             std::string name = std::string(p.param.song ? "song_" : "stream_") + p.param.name;
                             for (char& ch : name)
                                 if (!isalnum(static_cast<unsigned char>(ch))) ch = '_';
                             return name;
                         });

}  // namespace
