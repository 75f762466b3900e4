// The release check: small releases made here (folders and archives), each with one fault or
// none, through runReleaseCheck as `vantor2-release check` runs it.
#include "programs/release/check/release_check.h"
#include "programs/release/check/release_unpack.h"

#include <archive.h>
#include <archive_entry.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "tests/diagnostics/json_value.h"
#include "tests/support/fixtures/binary_files.h"
#include "tests/support/fixtures/demo_text.h"
#include "tests/support/fixtures/temp_dir.h"

namespace fs = std::filesystem;

namespace {

// The crafted DLL and the crafted ELF libraries carry the same six names, so a case that puts one
// kind of file in place of the other changes the format and not the functions offered.
const std::vector<std::string> kSixExports = {"InitDLL", "AssignController", "setTimeDLL", "getBlockInfo", "ExecuteDLL", "FreeDLL"};

// The -1 is a status no case expects. The tests expect 0 with no problem, 1 with warnings alone, 2
// with an error or a refused archive, and 3 for a wrong command line.
struct CheckRun {
    int status = -1;
    std::string out;
};

// Runs the check inside this process and takes its report from standard output; standard error is
// not captured. GoogleTest allows one capture of standard output at a time, so each must be closed
// before the next begins.
CheckRun check(const std::vector<std::string>& args) {
    testing::internal::CaptureStdout();
    CheckRun run;
    run.status = runReleaseCheck(args);
    run.out = testing::internal::GetCapturedStdout();
    return run;
}

// A demo of a 10-second scene whose lines go to `plugin`, then one that ends it on "exit" unless
// told not to, with music when named.
void writeDemo(const std::string& folder, const std::string& plugin, const std::string& music, bool ends = true) {
    // Scene times count hundredths of a second: the effect runs from 0 to 1000, which is 10 s, and
    // the end scene starts there. The music is only named here; the caller copies the clip, so a
    // case can name music the release lacks.
    DemoText demo;
    demo.music = music;
    demo.scene("Effect", 0, 1000, {plugin + " 1,2"}, {plugin});
    // Without this scene no line says exit, and the check warns that the demo never ends by
    // itself.
    if (ends) demo.scene("End", 1000, 1100, {"exit "}, {});
    demo.write(folder + "/data/demo.file");
}

void copyClip(const std::string& to) { writeFile(to, readFile(std::string(AUDIO_CLIP_DIR "/") + "clip_44100_2.ogg")); }

// A Windows release as the release tool makes one, changed by `change` before it is checked.
struct WindowsRelease {
    // Machine and bits stay at the defaults of CraftedPe, which the report reads as 64-bit x86-64.
    // Subsystem 2 is a windowed program; a case sets 3 to get a console one.
    CraftedPe player{.dll = false, .subsystem = 2, .imports = {"KERNEL32.dll", "USER32.dll", "OPENGL32.dll", "msvcrt.dll"}};
    CraftedPe plugin{.imports = {"KERNEL32.dll", "OPENGL32.dll"}, .exports = kSixExports};
    // Where the DLL is written, kept apart from the name the demo uses for it, so that a case can
    // make the two differ in case or altogether.
    std::string pluginFile = "plugins/fade.dll";
    std::string demoNames = "plugins/fade.dll";
    // Only the name in the demo changes with this: the clip is written to data/music.ogg whatever
    // stands here.
    std::string musicName = "data/music.ogg";
    bool music = true;
    bool ends = true;
    std::vector<std::pair<std::string, std::string>> extra;  // more files: path, content

    void write(const std::string& folder) const {
        writeFile(folder + "/vantor2-player.exe", craftPe(player));
        writeFile(folder + "/" + pluginFile, craftPe(plugin));
        writeDemo(folder, demoNames, musicName, ends);
        if (music) copyClip(folder + "/data/music.ogg");
        // These files come last so that one of them can replace a file written above, as the Linux
        // library does under the name plugins/fade.dll.
        for (const auto& [path, content] : extra) writeFile(folder + "/" + path, content);
    }
};

TEST(ReleaseCheck, AWindowsReleaseFolderPassesOrNamesWhatKeepsItFromPlaying) {
    struct Case {
        const char* name;
        std::function<void(WindowsRelease&)> change;
        int status;
        std::vector<std::string> said;  // each a part of one problem line of the report
    };
    // Each change is made to a new release that passes as it stands, so the status and the text
    // looked for come from that change alone. When adding a case, change one thing only.
    const Case cases[] = {
        {"clean", [](WindowsRelease&) {}, 0, {}},
        {"a 64-bit DLL in a 32-bit release",
         [](WindowsRelease& r) { r.player.machine = 0x14c, r.player.bits = 32; },
         2, {"error: plugins/fade.dll is a 64-bit x86-64 DLL; the player is a 32-bit x86 program"}},
        {"a Linux library named as a DLL",
         [](WindowsRelease& r) { r.extra = {{"plugins/fade.dll", craftElf({.exports = kSixExports})}}; },
         2, {"error: plugins/fade.dll is a 64-bit x86-64 library for Linux; the player is a 64-bit x86-64 program for Windows"}},
        {"a plug-in named with another case",
         [](WindowsRelease& r) { r.demoNames = "plugins/Fade.dll"; },
         1, {"warning: data/demo.file:", "plugins/Fade.dll: found as plugins/fade.dll; works only where names ignore case"}},
        {"music named with another case and backslashes",
         [](WindowsRelease& r) { r.musicName = "DATA\\Music.ogg"; },
         1, {"warning: data/demo.file:2: DATA\\Music.ogg: found as data/music.ogg; works only where names ignore case"}},
        {"a missing music file",
         [](WindowsRelease& r) { r.music = false; },
         2, {"error: data/demo.file:2: the demo music 'data/music.ogg' is not in the release (looked for data/music.ogg)"}},
        {"a console player",
         [](WindowsRelease& r) { r.player.subsystem = 3; },
         2, {"error: vantor2-player.exe is a console program (PE subsystem 3)"}},
        {"a DLL that needs the C++ runtime",
         [](WindowsRelease& r) { r.plugin.imports.push_back("MSVCP140.dll"); },
         2, {"error: plugins/fade.dll needs MSVCP140.dll, which a clean Windows 10 does not have and the release does not hold"}},
        {"the C++ runtime carried beside the player",
         [](WindowsRelease& r) {
             // The import is in capitals and the file beside the player in small letters, yet the
             // case must pass: Windows finds DLLs without regard to case. The carried DLL has
             // imports of its own, and these must not be reported either.
             r.plugin.imports.push_back("MSVCP140.dll");
             r.extra = {{"msvcp140.dll", craftPe({.imports = {"KERNEL32.dll", "api-ms-win-crt-runtime-l1-1-0.dll"}})}};
         },
         0, {}},
        {"a demo that never ends", [](WindowsRelease& r) { r.ends = false; }, 1, {"warning: data/demo.file: the demo never ends by itself"}},
        {"a plug-in the demo names that is not there",
         [](WindowsRelease& r) { r.demoNames = "plugins/tunel.dll"; },
         2, {"the plug-in 'plugins/tunel.dll' is not in the release (looked for plugins/tunel.dll)"}},
    };
    for (const Case& c : cases) {
        // A new working folder for each case, since all of them write to demo-win64 and a file
        // left by one, such as an extra DLL, would change the result of the next.
        TempWorkDir dir;
        WindowsRelease release;
        c.change(release);
        release.write("demo-win64");
        const CheckRun run = check({"demo-win64"});
        EXPECT_EQ(run.status, c.status) << c.name << "\n" << run.out;
        for (const std::string& part : c.said) {
            EXPECT_NE(run.out.find(part), std::string::npos) << c.name << ": " << part << "\n" << run.out;
        }
        // The status alone would not show a report that lists a problem and still returns 0, so a
        // passing case must also say that there are none.
        if (c.status == 0) {
            EXPECT_NE(run.out.find("problems: none"), std::string::npos) << c.name << "\n" << run.out;
        }
        // The player is described whether or not the release passes, so this holds for the failing
        // cases too.
        EXPECT_NE(run.out.find("player: vantor2-player.exe, "), std::string::npos) << run.out;
        // A missing file is said once, by the release's system's rules.
        EXPECT_EQ(run.out.find("is not found"), std::string::npos) << c.name << "\n" << run.out;
    }
}

// A Linux release of this build's player and a test plug-in, changed by `change`.
TEST(ReleaseCheck, ALinuxReleaseOfThisBuildPassesAndForeignLibrariesAreNamed) {
    struct Case {
        const char* name;
        std::function<void()> change;
        int status;
        std::string said;
    };
    // The changes take no argument: they write by relative path into the folder already made in
    // the temporary working folder. The first fault replaces the plug-in; the second adds a
    // library whose need for 2.17 is within the limit of 2.35 and whose need for 2.38 is not, so
    // 2.38 is the version named.
    const Case cases[] = {
        {"clean", [] {}, 0, "problems: none"},
        {"an AArch64 plug-in", [] { writeFile("demo-linux/plugins/fade.so", craftElf({.machine = 183, .exports = kSixExports})); }, 2,
         "error: plugins/fade.so is an AArch64 library; the player is a 64-bit x86-64 program"},
        {"a library that needs a newer C library",
         [] { writeFile("demo-linux/lib/libnew.so.1", craftElf({.glibcVersions = {"2.17", "2.38"}})); }, 2,
         "error: lib/libnew.so.1 needs GLIBC_2.38 of the C library; Ubuntu 22.04 has 2.35"},
    };
    for (const Case& c : cases) {
        TempWorkDir dir;
        // Made first because copy_file does not create the folders above its target. This one call
        // makes both demo-linux and its plugins folder.
        fs::create_directories("demo-linux/plugins");
        fs::copy_file(PLAYER_BINARY, "demo-linux/vantor2-player");
        installTestPlugin("recorder.so", "demo-linux/plugins/fade.so");
        writeDemo("demo-linux", "plugins/fade.so", "data/music.ogg");
        copyClip("demo-linux/data/music.ogg");
        // Runs after the release is complete, so that it can write over the plug-in installed
        // above.
        c.change();
        const CheckRun run = check({"demo-linux"});
        EXPECT_EQ(run.status, c.status) << c.name << "\n" << run.out;
        EXPECT_NE(run.out.find(c.said), std::string::npos) << c.name << "\n" << run.out;
        // The player is the one this build made, so the expected text ties the test to an x86-64
        // Linux build.
        EXPECT_NE(run.out.find("player: vantor2-player, a 64-bit x86-64 program for Linux"), std::string::npos) << run.out;
    }
}

// An archive of the given entries: regular files, or links when the content starts with "->"
// (symbolic) or "=>" (hard, to an entry before it).
void writeArchive(const std::string& path, bool zip, const std::vector<std::pair<std::string, std::string>>& entries) {
    // Entries are written in the order given, which a hard link depends on: its target must come
    // before it. The function returns void because ASSERT_EQ leaves it with a plain return.
    archive* a = archive_write_new();
    if (zip) {
        archive_write_set_format_zip(a);
    } else {
        // A tar file has no compression of its own, so gzip is added as a filter around it. Format
        // and filter must both be set before the archive is opened.
        archive_write_set_format_pax_restricted(a);
        archive_write_add_filter_gzip(a);
    }
    ASSERT_EQ(archive_write_open_filename(a, path.c_str()), ARCHIVE_OK) << archive_error_string(a);
    for (const auto& [name, content] : entries) {
        archive_entry* entry = archive_entry_new();
        archive_entry_set_pathname(entry, name.c_str());
        archive_entry_set_perm(entry, 0644);
        if (content.rfind("->", 0) == 0) {
            archive_entry_set_filetype(entry, AE_IFLNK);
            archive_entry_set_symlink(entry, content.c_str() + 2);
        } else if (content.rfind("=>", 0) == 0) {
            // A hard link is a regular entry that names an earlier one. It gets no size here, as
            // it has no data of its own to write.
            archive_entry_set_filetype(entry, AE_IFREG);
            archive_entry_set_hardlink(entry, content.c_str() + 2);
        } else {
            archive_entry_set_filetype(entry, AE_IFREG);
            // The size goes into the header before the data, and libarchive takes no more data for
            // the entry than the header announced.
            archive_entry_set_size(entry, static_cast<la_int64_t>(content.size()));
        }
        ASSERT_EQ(archive_write_header(a, entry), ARCHIVE_OK) << archive_error_string(a);
        // Links hold their target in the header, and an empty file has nothing to write, so only
        // regular files with content get here.
        if (!content.empty() && content.rfind("->", 0) != 0 && content.rfind("=>", 0) != 0) {
            ASSERT_EQ(archive_write_data(a, content.data(), content.size()), static_cast<la_ssize_t>(content.size()));
        }
        archive_entry_free(entry);
    }
    // Closing writes what belongs at the end, such as the central directory of a zip, without
    // which the file is not a whole archive.
    archive_write_close(a);
    archive_write_free(a);
}

// Every file of a folder, as archive entries under `top`.
std::vector<std::pair<std::string, std::string>> entriesOf(const std::string& folder, const std::string& top) {
    // Folders get no entries of their own, so unpacking must make them from the paths of the
    // files. For example, made/demo-win64/data/demo.file becomes demo-win64/data/demo.file when
    // the folder is made/demo-win64 and the top is demo-win64.
    std::vector<std::pair<std::string, std::string>> entries;
    for (const fs::directory_entry& e : fs::recursive_directory_iterator(folder)) {
        if (e.is_regular_file()) entries.emplace_back(top + "/" + e.path().lexically_relative(folder).generic_string(), readFile(e.path().string()));
    }
    return entries;
}

TEST(ReleaseCheck, ArchivesAreCheckedInAPrivateFolderAndEntriesThatClimbOutAreRefused) {
    TempWorkDir dir;
    WindowsRelease release;
    release.write("made/demo-win64");
    const auto entries = entriesOf("made/demo-win64", "demo-win64");
    writeArchive("demo-win64.zip", true, entries);
    writeArchive("demo-win64.tar.gz", false, entries);
    for (const char* archive : {"demo-win64.zip", "demo-win64.tar.gz"}) {
        const CheckRun run = check({archive});
        EXPECT_EQ(run.status, 0) << archive << "\n" << run.out;
        // The report gives the top folder of the archive as the release, not the private folder it
        // was unpacked into.
        EXPECT_NE(run.out.find("folder: demo-win64\n"), std::string::npos) << run.out;
        EXPECT_NE(run.out.find("(the archive "), std::string::npos) << run.out;
    }

    // Each entry would land or point outside the release in its own way. The link stands in
    // demo-win64/data: two steps up reach the folder unpacked into, and the third leaves it.
    const struct {
        const char* name;
        bool zip;
        std::pair<std::string, std::string> entry;
        const char* said;
    } bad[] = {
        {"climbs out", true, {"demo-win64/../escaped.txt", "out"}, "refuses the entry 'demo-win64/../escaped.txt': it climbs out of the release ('..')"},
        {"absolute", false, {"/tmp/escaped.txt", "out"}, "refuses the entry '/tmp/escaped.txt': its path is absolute"},
        {"climbs out by backslashes", true, {"demo-win64\\..\\..\\escaped.txt", "out"}, "it climbs out of the release ('..')"},
        {"links out", false, {"demo-win64/data/escaped", "->../../.."}, "refuses the entry 'demo-win64/data/escaped': it links to '../../..', outside the release"},
        // The report stays one line whatever a name holds.
        {"a line break in a name", false, {"demo-win64/../a\nb", "out"}, "refuses the entry 'demo-win64/../a\\x0ab': it climbs out"},
    };
    for (const auto& c : bad) {
        auto withBad = entries;
        // The bad entry follows a whole release that passes, so the refusal has to come from this
        // entry and not from something the release lacks.
        withBad.push_back(c.entry);
        const std::string path = std::string("bad") + (c.zip ? ".zip" : ".tar.gz");
        writeArchive(path, c.zip, withBad);
        const CheckRun run = check({path});
        EXPECT_EQ(run.status, 2) << c.name << "\n" << run.out;
        EXPECT_NE(run.out.find(c.said), std::string::npos) << c.name << "\n" << run.out;
        // Refusing must come before writing, so neither path may exist after the run. A file
        // already at the absolute path would fail the test as well.
        EXPECT_FALSE(fs::exists("escaped.txt")) << c.name;
        EXPECT_FALSE(fs::exists("/tmp/escaped.txt")) << c.name;
    }
}

TEST(ReleaseCheck, AnArchiveThatUnpacksPastTheLimitIsRefusedAtTheEntryThatWouldPassIt) {
    TempWorkDir dir;
    constexpr uint64_t kLimit = 1 << 20;
    // One byte more than half the limit, 524289: the file fits by itself, and the link to it would
    // bring the total to 1048578, two bytes too many. A hard link therefore counts with the size
    // of its target.
    const std::string half(kLimit / 2 + 1, 'x');
    const struct {
        const char* name;
        bool zip;
        std::vector<std::pair<std::string, std::string>> entries;
        const char* said;  // "" when it unpacks
    } cases[] = {
        {"the limit exactly", true, {{"a", std::string(kLimit / 2, 'x')}, {"b", std::string(kLimit / 2, 'y')}}, ""},
        {"one byte more", true, {{"a", std::string(kLimit / 2, 'x')}, {"b", std::string(kLimit / 2 + 1, 'y')}},
         "refuses the entry 'b': the archive unpacks to more than 1048576 bytes"},
        {"a hard link's copy", false, {{"a", half}, {"b", "=>a"}}, "refuses the entry 'b': the archive unpacks to more than 1048576 bytes"},
    };
    for (const auto& c : cases) {
        const std::string path = std::string("limit") + (c.zip ? ".zip" : ".tar.gz");
        writeArchive(path, c.zip, c.entries);
        PrivateFolder folder;
        // The result is empty on success and otherwise the whole message, compared in full. Two
        // files of 524288 bytes make exactly 1048576 and pass; a single byte more is refused at
        // the second entry.
        EXPECT_EQ(UnpackArchive(path, folder.path(), kLimit), c.said) << c.name;
    }
    // A tar entry whose one byte of data stands after a hole of a terabyte, checked as the
    // release check checks it: refused before anything is written past the limit.
    const std::string hole = readFile(FUZZ_DIR "/release_archive/broken-tar-sparse-hole-of-a-terabyte");
    writeFile("hole.tar.gz", hole);
    // No limit is passed here, so the check uses its own, 4294967296 bytes or 4 GiB, which the
    // hole of a terabyte exceeds.
    const CheckRun run = check({"hole.tar.gz"});
    EXPECT_EQ(run.status, 2) << run.out;
    EXPECT_NE(run.out.find("refuses the entry 'demo/big': the archive unpacks to more than 4294967296 bytes"), std::string::npos) << run.out;
}

TEST(ReleaseCheck, JsonSaysTheSameForPrograms) {
    TempWorkDir dir;
    WindowsRelease release;
    // Only the player becomes 32-bit; the plug-in stays 64-bit, which gives the one error looked
    // for below.
    release.player.machine = 0x14c, release.player.bits = 32;
    release.write("demo-win32");
    const CheckRun run = check({"--json", "demo-win32"});
    EXPECT_EQ(run.status, 2);
    // All of standard output is parsed as one document, so a stray line of text beside the JSON
    // would fail here.
    const JsonValue doc = ParseJson(run.out);
    EXPECT_EQ(doc["system"].string, "windows");
    EXPECT_EQ(doc["player"]["machine"].string, "x86");
    EXPECT_EQ(doc["player"]["bits"].number, 32);
    EXPECT_EQ(doc["player"]["subsystem"].number, 2);
    EXPECT_EQ(doc["exitStatus"].number, 2);
    EXPECT_EQ(doc["endsAtMs"].number, 9995);  // the first millisecond that rounds to the block at 10 s
    ASSERT_EQ(doc["problems"].items.size(), 1u) << run.out;
    EXPECT_EQ(doc["problems"][0]["severity"].string, "error");
    EXPECT_EQ(doc["problems"][0]["file"].string, "plugins/fade.dll");
    // The message has no "error: " before it as in the text report, because the severity is a
    // field of its own.
    EXPECT_EQ(doc["problems"][0]["message"].string, "plugins/fade.dll is a 64-bit x86-64 DLL; the player is a 32-bit x86 program");
    EXPECT_GT(doc["bytes"].number, 0);
}

// Covers no argument, an unknown option, two paths, a path that does not exist and a file that is
// not an archive. All give 3, which keeps them apart from a release that was checked and failed.
TEST(ReleaseCheck, AWrongCommandLineOrAPathThatIsNoReleaseIsAUsageError) {
    TempWorkDir dir;
    writeFile("notes.txt", "not a release\n");
    for (const std::vector<std::string>& args : std::vector<std::vector<std::string>>{
             {}, {"--frobnicate", "x"}, {"a", "b"}, {"missing-folder"}, {"notes.txt"}})
        EXPECT_EQ(check(args).status, 3) << (args.empty() ? "(nothing)" : args[0]);
}

}  // namespace
