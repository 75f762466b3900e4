// The module writer: what it writes is read back by libopenmpt as the format, length and
// channels asked for; data a format cannot hold is refused; the command line writes files.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <memory>
#include <stdexcept>

#include <libopenmpt/libopenmpt.h>
#include <zip.h>

#include "lib/module_writer/module_writer.h"
#include "tests/support/fixtures/temp_dir.h"

namespace {

// What libopenmpt makes of written bytes, so the writer is judged by a separate reader and not by
// its own code.
struct ReadBack {
    std::string type;
    double seconds = 0;
    int channels = 0;
    double level = 0;  // RMS of the first two seconds
};

ReadBack readBack(const std::string& bytes) {
    // The pointer destroys the module on every way out, also when something below throws.
    std::unique_ptr<openmpt_module, void (*)(openmpt_module*)> mod(
        openmpt_module_create_from_memory2(bytes.data(), bytes.size(), openmpt_log_func_silent, nullptr,
                                           openmpt_error_func_ignore, nullptr, nullptr, nullptr, nullptr),
        openmpt_module_destroy);
    if (!mod) throw std::runtime_error("libopenmpt does not read it");
    ReadBack r;
    const char* type = openmpt_module_get_metadata(mod.get(), "type");
    // The string belongs to the caller, so it is copied before being given back to libopenmpt.
    r.type = type;
    openmpt_free_string(type);
    r.seconds = openmpt_module_get_duration_seconds(mod.get());
    r.channels = openmpt_module_get_num_channels(mod.get());
    // Two seconds of 44100 frames with a left and a right value each: 176400 floats.
    std::vector<float> buffer(2 * 44100 * 2);
    size_t frames = openmpt_module_read_interleaved_float_stereo(mod.get(), 44100, 2 * 44100, buffer.data());
    double sum = 0;
    // A tune shorter than two seconds fills only part of the buffer, so the sum and the mean cover
    // just the frames read. With no frames the level is 0, which avoids dividing by zero.
    for (size_t i = 0; i < 2 * frames; ++i) sum += buffer[i] * buffer[i];
    r.level = frames ? std::sqrt(sum / (2 * frames)) : 0;
    return r;
}

struct TuneCase {
    ModuleFormat format;
    TuneSettings settings;
};

class WrittenTuneTest : public testing::TestWithParam<TuneCase> {};

TEST_P(WrittenTuneTest, ReadsBackAsWritten) {
    const TuneCase& c = GetParam();
    ModuleSong song = ComposeTune(c.settings);
    // A tick lasts 2.5 / bpm seconds and a row lasts `speed` ticks: at 140 bpm and speed 5 that is
    // 5 * 2.5 / 140 = 0.089 s. A tune is made of whole rows, so its length may miss the wanted one
    // by half a row; the 1e-9 allows for floating-point rounding.
    double rowSeconds = c.settings.speed * 2.5 / c.settings.bpm;
    EXPECT_NEAR(SongSeconds(song), c.settings.seconds, rowSeconds / 2 + 1e-9);

    ReadBack r = readBack(WriteModule(song, c.format));
    EXPECT_EQ(r.type, c.format == ModuleFormat::Mod ? "mod" : "xm");
    EXPECT_EQ(r.channels, 4);
    // A MOD sets a tempo other than 125 by an effect, so its very first tick runs at 125.
    EXPECT_NEAR(r.seconds, SongSeconds(song), 2.5 / 125);
    // Type and length would be right for a silent file too; the level shows that the notes really
    // sound.
    EXPECT_GT(r.level, 0.05);
}

INSTANTIATE_TEST_SUITE_P(
    Tunes, WrittenTuneTest,
    testing::Values(TuneCase{ModuleFormat::Mod, {.seconds = 2}}, TuneCase{ModuleFormat::Xm, {.seconds = 2}},
                    // Longer than a pattern, so patterns repeat and the last one is cut short.
                    TuneCase{ModuleFormat::Mod, {.seconds = 20, .bpm = 140, .speed = 5}},
                    TuneCase{ModuleFormat::Xm, {.seconds = 20, .bpm = 90, .speed = 3}},
                    // A MOD holds at most 128 orders of 64 rows: about 16 minutes at the defaults.
                    TuneCase{ModuleFormat::Mod, {.seconds = 900}}, TuneCase{ModuleFormat::Xm, {.seconds = 0.1}}),
    [](const testing::TestParamInfo<TuneCase>& p) {
        // Test names may hold only letters, digits and underscores and must differ, so the length
        // is written in milliseconds without a point, as in "mod_20000ms_140bpm_speed5".
        const TuneSettings& s = p.param.settings;
        return std::string(p.param.format == ModuleFormat::Mod ? "mod_" : "xm_") +
               std::to_string(static_cast<int>(s.seconds * 1000)) + "ms_" + std::to_string(s.bpm) + "bpm_speed" +
               std::to_string(s.speed);
    });

TEST(ModuleWriterTest, RefusesWhatTheFormatCannotHold) {
    // Every case damages a fresh copy of this valid song in one respect, so a throw can be put
    // down to that alone. The order that names pattern 5 counts on a one-second song having fewer
    // than six patterns.
    ModuleSong good = ComposeTune({.seconds = 1});
    struct Case {
        const char* what;
        ModuleFormat format;
        void (*damage)(ModuleSong&);
    } cases[] = {
        {"a note below a MOD's range", ModuleFormat::Mod, [](ModuleSong& s) { s.patterns[0].cells[0].note = 36; }},
        {"a note above a MOD's range", ModuleFormat::Mod, [](ModuleSong& s) { s.patterns[0].cells[0].note = 73; }},
        {"key off in a MOD", ModuleFormat::Mod, [](ModuleSong& s) { s.patterns[0].cells[0].note = 97; }},
        {"8 channels in a MOD", ModuleFormat::Mod, [](ModuleSong& s) { s.channels = 8; }},
        {"no order", ModuleFormat::Xm, [](ModuleSong& s) { s.order.clear(); }},
        {"an order naming no pattern", ModuleFormat::Mod, [](ModuleSong& s) { s.order.push_back(5); }},
        {"an order naming no pattern", ModuleFormat::Xm, [](ModuleSong& s) { s.order.push_back(5); }},
        {"65 rows in a MOD pattern", ModuleFormat::Mod, [](ModuleSong& s) { s.patterns[0].rows = 65; }},
        {"33 channels in an XM", ModuleFormat::Xm, [](ModuleSong& s) { s.channels = 33; }},
        {"no free slot for the tempo", ModuleFormat::Mod,
         [](ModuleSong& s) {
             // A tempo other than 125 has to be stored as an effect in a MOD. Taking the effect of
             // the first cell of all four channels leaves no place for it.
             s.bpm = 140;
             for (int ch = 0; ch < 4; ++ch) s.patterns[0].cells[ch].effect = 0xC;
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ModuleSong song = good;
        c.damage(song);
        EXPECT_THROW(WriteModule(song, c.format), std::invalid_argument);
    }
    // These settings are refused while composing, before any format is involved.
    EXPECT_THROW(ComposeTune({.seconds = 0}), std::invalid_argument);
    EXPECT_THROW(ComposeTune({.bpm = 20}), std::invalid_argument);
}

TEST(ModuleWriterTest, PackedXmIsTheOnlyFileOfAZip) {
    std::string xm = WriteModule(ComposeTune({.seconds = 1}), ModuleFormat::Xm);
    std::string zipped = PackXmz(xm, "song.xm");
    zip_error_t error;
    // The 0 tells libzip not to free the buffer, and it reads from it without a copy, so `zipped`
    // must outlive the archive.
    zip_source_t* source = zip_source_buffer_create(zipped.data(), zipped.size(), 0, &error);
    zip_t* archive = zip_open_from_source(source, ZIP_RDONLY, &error);
    ASSERT_NE(archive, nullptr);
    ASSERT_EQ(zip_get_num_entries(archive, 0), 1);
    EXPECT_STREQ(zip_get_name(archive, 0, 0), "song.xm");
    zip_file_t* file = zip_fopen_index(archive, 0, 0);
    // One byte more than expected, so an entry that is too long shows up as a difference instead
    // of being cut to fit.
    std::string read(xm.size() + 1, '\0');
    read.resize(static_cast<size_t>(zip_fread(file, read.data(), read.size())));
    zip_fclose(file);
    // Closes the archive without writing anything and frees the source, which the archive took
    // over when it opened.
    zip_discard(archive);
    EXPECT_EQ(read, xm);
}

TEST(MakeModuleTest, WritesTheFormatItsOutputNames) {
    TempWorkDir dir;
    // The tool runs in the new working directory, so the plain file names below land there and
    // vanish with `dir`. Its output is thrown away; only an exit status of 0 counts as success.
    auto run = [](const std::string& args) { return std::system((std::string(MAKE_MODULE) + " " + args + " >/dev/null 2>&1").c_str()); };
    // The ending of the name picks the format, in capitals too, and --format settles it for an
    // ending such as .bin that names none.
    ASSERT_EQ(run("--seconds 3 --bpm 150 tune.mod"), 0);
    ASSERT_EQ(run("--seconds 3 TUNE.XM"), 0);
    ASSERT_EQ(run("--format xm --seconds 3 tune.bin"), 0);
    ASSERT_EQ(run("music.xmz"), 0);
    EXPECT_EQ(readBack(readFile("tune.mod")).type, "mod");
    EXPECT_NEAR(readBack(readFile("tune.mod")).seconds, 3, 0.1);
    EXPECT_EQ(readBack(readFile("TUNE.XM")).type, "xm");
    EXPECT_EQ(readBack(readFile("tune.bin")).type, "xm");
    // A zip file begins with the letters PK, which is enough to tell that the module was packed.
    EXPECT_EQ(readFile("music.xmz").substr(0, 2), "PK");

    // The empty entry runs the tool with no arguments at all. The others each hold one mistake,
    // such as an unknown ending, a bad value or a second output.
    for (const char* bad : {"", "tune.wav", "--seconds x tune.mod", "--seconds -1 tune.mod", "--bpm 500 tune.xm",
                            "--frobnicate tune.xm", "a.mod b.mod"}) {
        SCOPED_TRACE(bad);
        EXPECT_NE(run(bad), 0);
    }
}

}  // namespace
