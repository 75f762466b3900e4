// vantor2-release through its real binary, on the small demo folder beside this file: its own
// plug-in project (tally, one C file) and a shipped example plug-in. The Linux release is made,
// read back, unpacked elsewhere and played; folders the tool must refuse say why. (The Windows
// releases need the Windows kits: release_windows_test.cpp.)
#include <gtest/gtest.h>
#include <sys/wait.h>

extern "C" {
#include <libavformat/avformat.h>
}

#include <filesystem>
#include <fstream>
#include <functional>
#include <map>

#include "demo_source/demo_source.h"
#include "demo_source/release_settings.h"
#include "playback/window/player_ini.h"
#include "programs/release/release_names.h"
#include "tests/release/archive_entries.h"
#include "tests/support/fixtures/plugin_calls.h"
#include "tests/support/fixtures/temp_dir.h"
#include "tests/support/processes/spawn_program.h"

namespace fs = std::filesystem;

namespace {

// Both the archive's base name and the one folder inside it: the demo's title made file-safe, then
// the target.
const std::string kTop = "Tally-the-Release-Test-linux-x86_64";

// How a program ended and what it wrote. The status stays -1 when it could not be started or
// waited for.
struct ProgramRun {
    int status = -1;
    std::string err;
    std::string out;
};

// The tool (or another program) to its end, in the working folder.
ProgramRun runProgram(const std::vector<std::string>& arguments, const EnvironmentChanges& changes = {}) {
    const pid_t pid = SpawnProgram(arguments, changes, "run_stdout.txt", "run_stderr.txt");
    int status = 0;
    if (pid < 0 || waitpid(pid, &status, 0) != pid) return {};
    // A program ended by a signal gets 128 plus the signal's number, as in a shell: signal 11
    // gives 139. The values follow the order of the struct's fields, so stderr comes before
    // stdout.
    return {WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status), readFile("run_stderr.txt"),
            readFile("run_stdout.txt")};
}

// Runs the release tool with these arguments. The output files and relative paths land in the
// working folder, so a TempWorkDir has to be alive in the caller.
ProgramRun release(const std::vector<std::string>& arguments) {
    std::vector<std::string> all = {RELEASE_TOOL};
    all.insert(all.end(), arguments.begin(), arguments.end());
    return runProgram(all);
}

// A copy of the fixture demo folder, to change before releasing it.
void copyFixture(const std::string& to) {
    fs::copy(FIXTURE_DIR, to, fs::copy_options::recursive);
}

std::string fileText(const std::string& path) { return readFile(path); }

TEST(ReleaseNames, TitlesBecomeFileSafeNamesAndWindowsTextsGetCrlf) {
    // A run of unfit characters shrinks to one hyphen and none is left at the ends: in the third
    // row the leading dots go and "/../../" becomes "-", though the dot inside "v1.2_final" stays.
    // The fourth row holds bytes that are not valid UTF-8. Where nothing is left, the name is
    // "demo".
    const std::pair<std::string, std::string> names[] = {
        {"Vantor2 example demo", "Vantor2-example-demo"},
        {"  Tally: the Release Test! ", "Tally-the-Release-Test"},
        {"..hidden/../../etc", "hidden-etc"},
        {"Caf\xE9 \xA9 2027", "Caf-2027"},
        {"", "demo"},
        {"???", "demo"},
        {"v1.2_final", "v1.2_final"},
    };
    for (const auto& [title, name] : names) {
        EXPECT_EQ(fileSafeName(title), name) << title;
        EXPECT_TRUE(isFileSafeName(fileSafeName(title))) << title;
    }
    EXPECT_EQ(fileSafeName(std::string(300, 'a')).size(), 100u);
    for (const char* bad : {"", ".x", "-x", "a/b", "a b", "a\\b"}) EXPECT_FALSE(isFileSafeName(bad)) << bad;
    // Only a bare line feed gains a carriage return; the "\r\n" already there is not doubled.
    EXPECT_EQ(withCrlf("a\nb\r\n\nc"), "a\r\nb\r\n\r\nc");
}

// What the source's [release] table takes, the player reads from player.ini, and what it refuses
// the player refuses too (in lower case, as the source writes every value).
TEST(ReleaseSettingsAndPlayerIni, TakeTheSameValues) {
    // No row says whether its value is valid. The test asks only that both readers agree, so a new
    // value needs no more than its key and text here.
    const std::pair<const char*, const char*> rows[] = {
        {"display", "mode"},    {"display", "desktop"}, {"display", "640x480"}, {"display", "16384x1"},
        {"display", "16385x1"}, {"display", "0x600"},   {"display", "640x"},    {"display", "big"},
        {"aspect", "keep"},     {"aspect", "fill"},     {"aspect", "wide"},     {"vsync", "on"},
        {"vsync", "off"},       {"vsync", "1"},         {"choose", "on"},       {"choose", "off"},
        {"choose", "maybe"},
    };
    for (const auto& [key, value] : rows) {
        const bool source = CheckReleaseSetting(key, value).empty();
        const bool player = ParsePlayerIni(std::string(key) + " = " + value + "\n").errors.empty();
        EXPECT_EQ(source, player) << key << " = " << value;
    }
}

TEST(ReleaseTool, TheLinuxReleaseHoldsThePlayerTheDemoItsPluginsAndTheTexts) {
    TempWorkDir dir;
    const ProgramRun made = release({"--linux", "-o", "out", FIXTURE_DIR});
    ASSERT_EQ(made.status, 0) << made.err;
    const std::string archive = "out/" + kTop + ".tar.gz";
    const std::map<std::string, ArchiveEntry> entries = readArchive(archive);
    // lib/ holds what this machine's player needs that a desktop lacks: SDL2 among it.
    std::vector<std::string> names;
    // What lies in lib/ depends on the machine that makes the release, so it is left out of the
    // exact list and checked by single names instead.
    for (const auto& [name, entry] : entries)
        if (!name.starts_with(kTop + "/lib/")) names.push_back(name);
    EXPECT_EQ(entries.count(kTop + "/lib/"), 1u);
    EXPECT_EQ(entries.count(kTop + "/lib/libSDL2-2.0.so.0"), 1u);
    EXPECT_EQ(entries.count(kTop + "/lib/libc.so.6"), 0u) << "the desktop's own";
    // In the map's byte order, where capitals sort before small letters: LICENSE.txt stands before
    // data/. The comparison is exact, so a file added to the release has to be added here at its
    // sorted place.
    const std::vector<std::string> expected = {
        kTop + "/", kTop + "/LICENSE.txt", kTop + "/README.txt", kTop + "/THIRD-PARTY-LICENSES.txt", kTop + "/data/",
        kTop + "/data/demo.file", kTop + "/data/more/", kTop + "/data/more/credits.txt", kTop + "/player.ini",
        kTop + "/plugins/", kTop + "/plugins/Tally.so", kTop + "/plugins/gradient.so", kTop + "/vantor2-player"};
    EXPECT_EQ(names, expected);

    // at() throws on a missing name, which fails the test rather than comparing against an empty
    // entry.
    const auto at = [&](const std::string& name) { return entries.at(kTop + "/" + name); };
    EXPECT_EQ(at("vantor2-player").mode, 0755);
    // The literal is split because a hex escape takes every hex digit that follows it: written as
    // one, "\x7FELF" would take the E into the number.
    EXPECT_EQ(at("plugins/Tally.so").bytes.substr(0, 4), "\x7F" "ELF");
    EXPECT_EQ(at("README.txt").mode, 0644);
    EXPECT_EQ(at("data/demo.file").bytes, BuildDemoSource(std::string(FIXTURE_DIR) + "/demo.toml"));
    EXPECT_EQ(at("data/more/credits.txt").bytes, fileText(std::string(FIXTURE_DIR) + "/data/more/credits.txt"));
    EXPECT_EQ(at("LICENSE.txt").bytes, fileText(LICENSE_PATH));
    EXPECT_NE(at("THIRD-PARTY-LICENSES.txt").bytes.find("| SDL2 | libsdl2-2.0-0 |"), std::string::npos);
    EXPECT_EQ(at("player.ini").bytes,
              "# Display choices of this release, from the [release] table of its demo source.\n"
              "display = desktop\naspect = keep\n");
    const std::string info = at("README.txt").bytes;
    for (const char* part : {"Tally: the Release Test!\n========================\n", "Two seconds of counting.",
                             "Run ./vantor2-player in this folder", "ends by itself after 0:02",
                             "Escape ends the demo.", "at the desktop's own size", "keeps its 4:3 shape"})
        EXPECT_NE(info.find(part), std::string::npos) << part << " in\n" << info;
    EXPECT_EQ(info.find('\r'), std::string::npos);

    // A second release of the same folder is the same bytes.
    const std::string first = fileText(archive);
    // The second release goes to the same path, so the first one's bytes were read beforehand. A
    // time of day stored anywhere in the archive would make the two differ.
    ASSERT_EQ(release({"--linux", "-o", "out", FIXTURE_DIR}).status, 0);
    // Compared inside EXPECT_TRUE so that a failure does not print two binary archives.
    EXPECT_TRUE(fileText(archive) == first);
}

// Started from another folder, as a shortcut or a command line starts it: the player plays the
// demo beside it, in its folder, where the plug-in writes its calls.
TEST(ReleaseTool, TheUnpackedLinuxReleasePlaysToItsEndFromAnotherFolderWithTheDemosOwnPlugin) {
    TempWorkDir dir;
    // The given name takes the place of the title in both the archive's name and its top folder;
    // the target is still added.
    ASSERT_EQ(release({"--linux", "--name", "tally", "-o", "out", FIXTURE_DIR}).status, 0);
    unpackArchive("out/tally-linux-x86_64.tar.gz", "unpacked");
    // Starting the player directly relies on unpackArchive having restored its execute permission.
    // The offscreen driver lets SDL run without a display.
    const ProgramRun played =
        runProgram({"unpacked/tally-linux-x86_64/vantor2-player", "-w"}, {{"SDL_VIDEODRIVER", "offscreen"}});
    EXPECT_EQ(played.status, 0) << played.err;
    // Entered only after the run, since the player was started by a path relative to the old
    // folder. The calls are then looked up from here, where the plug-in wrote them.
    fs::current_path("unpacked/tally-linux-x86_64");
    EXPECT_EQ(callsOf("tally", "InitDLL"), 1);
    EXPECT_GE(callsOf("tally", "ExecuteDLL", "count 2,0,1"), 1);
    EXPECT_GE(callsOf("tally", "ExecuteDLL", "bye,1,0"), 1);
}

TEST(ReleaseTool, ADemoFileWithoutItsSourceIsReleasedAsItIsWithNoPlayerIni) {
    TempWorkDir dir;
    copyFixture("demo");
    // Built while demo.toml is still there; the next lines remove the source and leave only this
    // result in data/.
    const std::string built = BuildDemoSource("demo/demo.toml");
    fs::remove("demo/demo.toml");
    writeFile("demo/data/demo.file", built);
    const ProgramRun made = release({"--linux", "-o", "out", "demo"});
    ASSERT_EQ(made.status, 0) << made.err;
    // The archive still carries the title's name, although no name was given on the command line
    // and the source is gone.
    const auto entries = readArchive("out/" + kTop + ".tar.gz");
    EXPECT_EQ(entries.at(kTop + "/data/demo.file").bytes, built);
    // The display choices come from the source's [release] table, and without a source there are
    // none to write.
    EXPECT_EQ(entries.count(kTop + "/player.ini"), 0u);
    EXPECT_EQ(entries.count(kTop + "/plugins/Tally.so"), 1u);
}

void appendTo(const std::string& path, const std::string& text) { std::ofstream(path, std::ios::app) << text; }

// Replaces the first occurrence. The assertion catches a fixture that no longer holds the text,
// which would otherwise leave the demo unchanged. It needs a function returning void, and on
// failure it leaves this function only, not the calling test.
void replaceIn(const std::string& path, const std::string& from, const std::string& to) {
    std::string text = readFile(path);
    const size_t at = text.find(from);
    ASSERT_NE(at, std::string::npos) << from;
    writeFile(path, text.replace(at, from.size(), to));
}

TEST(ReleaseTool, FoldersItCannotReleaseSayWhyAndWriteNothing) {
    struct Row {
        const char* what;
        std::function<void()> change;  // of the copy in "demo"
        // Parts that must each be found in the tool's stderr.
        std::vector<std::string> said;
    };
    // Four backslashes here are two in demo.toml, which TOML reads as one. In the display row,
    // 26:10 is where the value stands: "aspect = " takes nine columns, so the quote is at column
    // 10. Lines added above it in the fixture's demo.toml move the 26.
    const Row rows[] = {
        {"a plug-in that does not compile", [] { appendTo("demo/plugins/tally.c", "\n#error the tally is broken\n"); },
         {"building demo/plugins for linux-x86_64 failed", "tally.c:", "error: #error the tally is broken"}},
        {"a plug-in project that does not configure",
         [] { appendTo("demo/plugins/CMakeLists.txt", "\nmessage(FATAL_ERROR \"no such project\")\n"); },
         {"configuring demo/plugins for linux-x86_64 failed", "no such project"}},
        {"a plug-in neither built nor shipped", [] { replaceIn("demo/demo.toml", "plugins\\\\Tally.dll bye", "plugins/none.so bye"); },
         {"the demo names the plug-in 'plugins/none.so', which its plug-in project", "none of the shipped examples"}},
        {"a plug-in outside the folder", [] { replaceIn("demo/demo.toml", "plugins\\\\Tally.dll bye", "../up.so bye"); },
         {"the demo names the plug-in '../up.so', which is not inside its folder"}},
        {"a display choice the player does not take", [] { replaceIn("demo/demo.toml", "\"keep\"", "\"wide\""); },
         {"demo/demo.toml:26:10: expected keep or fill, found 'wide'"}},
        {"no demo at all", [] { fs::remove("demo/demo.toml"); }, {"demo: expected demo.toml or data/demo.file, found neither"}},
    };
    for (const Row& row : rows) {
        // A new folder and copy for each row, so that one row's change or output cannot reach the
        // next.
        TempWorkDir dir;
        copyFixture("demo");
        row.change();
        const ProgramRun made = release({"--linux", "-o", "out", "demo"});
        EXPECT_EQ(made.status, 1) << row.what;
        for (const std::string& part : row.said) EXPECT_NE(made.err.find(part), std::string::npos) << row.what << ": " << part << " in\n" << made.err;
        EXPECT_FALSE(fs::exists("out/" + kTop + ".tar.gz")) << row.what;
    }
    TempWorkDir dir;
    // A command line the tool cannot use ends with 2, where a folder it cannot release ended with
    // 1 above.
    EXPECT_EQ(release({}).status, 2);
    EXPECT_EQ(release({"--win16", FIXTURE_DIR}).status, 2);
    // Asked for its usage, it gives that and makes nothing, whatever else is on the line.
    const ProgramRun help = release({"--linux", "-o", "out", "--help", FIXTURE_DIR});
    EXPECT_EQ(help.status, 0);
    // rfind with position 0 can match only at the very start, so this asks whether the output
    // begins with the usage line.
    EXPECT_EQ(help.out.rfind("usage: vantor2-release", 0), 0u) << help.out;
    EXPECT_FALSE(fs::exists("out"));
}

// Every archive is checked as it is written: one the check finds an error in fails the release,
// with the check's report; `vantor2-release check` is the same check.
TEST(ReleaseTool, AnArchiveTheReleaseCheckFindsAnErrorInFailsTheRelease) {
    TempWorkDir dir;
    copyFixture("demo");
    // Put in front of everything because in TOML a key written after a table header belongs to
    // that table, and the music belongs to the demo itself.
    writeFile("demo/demo.toml", "music = \"data/missing.ogg\"\n" + readFile("demo/demo.toml"));
    const ProgramRun made = release({"--linux", "-o", "out", "demo"});
    EXPECT_EQ(made.status, 1);
    EXPECT_NE(made.err.find("the release check found what keeps it from playing"), std::string::npos) << made.err;
    // The check's findings go to stdout and the tool's own verdict to stderr. The file is read
    // here, before the next program run writes its output to the same name.
    EXPECT_NE(readFile("run_stdout.txt").find("error: data/demo.file:2: the demo music 'data/missing.ogg' is not in the release"),
              std::string::npos)
        << readFile("run_stdout.txt");
    // The failed release has left its archive in place for this. Run by itself the check ends with
    // 2, while the release that ran it ended with 1.
    const ProgramRun checked = release({"check", "out/" + kTop + ".tar.gz"});
    EXPECT_EQ(checked.status, 2);
    const ProgramRun good = release({"--linux", "-o", "good", FIXTURE_DIR});
    EXPECT_EQ(good.status, 0) << good.err;
    EXPECT_NE(readFile("run_stdout.txt").find("problems: none"), std::string::npos) << readFile("run_stdout.txt");
}

TEST(ReleaseTool, AMissingKitNamesTheCommandThatMakesIt) {
    // The tool in a build folder of sources that hold no builds: every kit is missing.
    TempWorkDir dir;
    // The copied tool finds its sources through the CMakeCache.txt beside it, where
    // CMAKE_HOME_DIRECTORY is CMake's entry for the source folder. Pointing that at an empty
    // folder hides the real builds from it.
    fs::create_directories("sources");
    fs::create_directories("build");
    fs::copy_file(RELEASE_TOOL, "build/vantor2-release");
    writeFile("build/CMakeCache.txt", "CMAKE_HOME_DIRECTORY:INTERNAL=" + dir.path() + "/sources\n");
    // The Windows kit is looked for under the sources, the Linux one beside the tool itself, which
    // is why the paths in the two messages differ.
    const std::pair<std::string, std::string> rows[] = {
        {"--win64", "the win64 release kit is missing (no " + dir.path() +
                        "/sources/build-windows/x86_64/vantor2-player.exe): make it with "
                        "scripts/phases/build-windows.sh x86_64 vantor2-player example_demo"},
        {"--win32", "make it with scripts/phases/build-windows.sh i686 vantor2-player example_demo"},
        {"--linux", "the linux-x86_64 release kit is incomplete: " + dir.path() +
                        "/build/vantor2-player is missing; make it with scripts/build.sh tools"},
    };
    for (const auto& [target, said] : rows) {
        // Not through release(), which would start the real tool in its own build folder, where
        // kits may exist.
        const ProgramRun made = runProgram({dir.path() + "/build/vantor2-release", target, "-o", "out", FIXTURE_DIR});
        EXPECT_EQ(made.status, 1) << target;
        EXPECT_NE(made.err.find(said), std::string::npos) << target << ": " << made.err;
        EXPECT_FALSE(fs::exists("out/.build/plugins")) << target << ": nothing is built before every kit is found";
    }
}

// A video's streams as the file holds them: what each is, and its bits per second over the
// stream's length, from the sizes of its packets.
struct StreamFacts {
    AVCodecID codec = AV_CODEC_ID_NONE;
    int width = 0, height = 0;
    AVRational rate{0, 1};
    double bitsPerSecond = 0;
};

// Reads the file through once, adding up packet sizes for each stream, and gives one entry per
// stream in the file's order. A file that cannot be opened gives an empty list, which the caller's
// size check catches.
std::vector<StreamFacts> streamsOf(const std::string& path) {
    AVFormatContext* format = nullptr;
    if (avformat_open_input(&format, path.c_str(), nullptr, nullptr) < 0) return {};
    avformat_find_stream_info(format, nullptr);
    std::vector<StreamFacts> facts(format->nb_streams);
    std::vector<int64_t> bytes(format->nb_streams), end(format->nb_streams);
    AVPacket* packet = av_packet_alloc();
    while (av_read_frame(format, packet) >= 0) {
        bytes[packet->stream_index] += packet->size;
        // Packets come in decoding order, and video frames may be shown in another, so the last
        // packet need not end last. The largest end is kept.
        end[packet->stream_index] = std::max(end[packet->stream_index], packet->pts + packet->duration);
        // Each packet read holds a reference to its data, which has to be given back before the
        // next read.
        av_packet_unref(packet);
    }
    av_packet_free(&packet);
    for (unsigned i = 0; i < format->nb_streams; ++i) {
        const AVStream* stream = format->streams[i];
        // The end is in the stream's own time units, and time_base turns it into seconds. With
        // 1500000 bytes and an end of 120000 at 1/60000 s, that is 12000000 bits over 2 s, or
        // 6000000 a second.
        facts[i] = {stream->codecpar->codec_id, stream->codecpar->width, stream->codecpar->height, stream->avg_frame_rate,
                    bytes[i] * 8 / (end[i] * av_q2d(stream->time_base))};
    }
    // Closing frees the streams too, so it comes after the facts have been copied out of them.
    avformat_close_input(&format);
    return facts;
}

TEST(ReleaseTool, TheVideoIsFullHdAt60FramesWithAtLeastThePartysBitRates) {
    // With music of noise, which no encoder writes in fewer bits than it is given.
    TempWorkDir dir;
    copyFixture("demo");
    // At the top for the same reason as any key outside a table: further down it would fall into
    // the table before it.
    writeFile("demo/demo.toml", "music = \"data/music.ogg\"\n" + readFile("demo/demo.toml"));
    fs::copy_file(NOISE_CLIP, "demo/data/music.ogg");
    const ProgramRun made = release({"--linux", "--video", "-o", "out", "demo"});
    ASSERT_EQ(made.status, 0) << made.err;
    const std::vector<StreamFacts> streams = streamsOf("out/Tally-the-Release-Test.mp4");
    // Stops the test here if a stream is missing, since the checks below index both, the video
    // first and the sound second.
    ASSERT_EQ(streams.size(), 2u);
    EXPECT_EQ(streams[0].codec, AV_CODEC_ID_H264);
    EXPECT_EQ(streams[0].width, 1920);
    EXPECT_EQ(streams[0].height, 1080);
    // Compared as fractions, so a rate stored as 120/2 would equal 60/1.
    EXPECT_EQ(av_cmp_q(streams[0].rate, AVRational{60, 1}), 0);
    EXPECT_GE(streams[0].bitsPerSecond, 6000000);
    EXPECT_EQ(streams[1].codec, AV_CODEC_ID_AAC);
    EXPECT_GE(streams[1].bitsPerSecond, 128000);
}

}  // namespace
