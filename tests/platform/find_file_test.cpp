// The file look-up as Windows finds files: exact first, then (on Linux) by case, part by part.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include <cerrno>
#include <cstdio>

#include "platform/files/find_file.h"
#include "platform/modules/module_loader.h"
#include "tests/support/fixtures/temp_dir.h"
#include "vantor2_files.h"

namespace {

struct Case {
    const char* what;
    std::vector<const char*> files;  // written in the working folder before looking
    const char* written;
    bool found;
    const char* path;  // what is found (or, not found, what was looked for)
    bool caseDiffers;
};

const Case kCases[] = {
    {"exact", {"data/plasma.frag"}, "data/plasma.frag", true, "data/plasma.frag", false},
    {"exact with backslashes", {"data/sub/a.png"}, "data\\sub\\a.png", true, "data/sub/a.png", false},
    {"file name in another case", {"data/plasma.frag"}, "data/Plasma.FRAG", true, "data/plasma.frag", true},
    {"folder in another case", {"Data/plasma.frag"}, "DATA/plasma.frag", true, "Data/plasma.frag", true},
    {"both, with backslashes", {"plugins/up.so"}, "PlugIns\\UP.SO", true, "plugins/up.so", true},
    {"a name without a folder", {"Music.OGG"}, "music.ogg", true, "Music.OGG", true},
    {"dot parts keep their place", {"data/a.png"}, "./DATA/../data/A.png", true, "./data/../data/a.png", true},
    // Several files match: the written spelling first, then byte order (upper case sorts first).
    {"two candidates: byte order", {"data/aB.txt", "data/Ab.txt"}, "data/ab.txt", true, "data/Ab.txt", true},
    {"two candidates: the written one first", {"data/AB.txt", "data/ab.txt"}, "data/ab.txt", true, "data/ab.txt", false},
    // The folder sorting first holds no such file: the other one is taken.
    {"two folders, one leads to the file", {"DATA/other", "data/x.png"}, "Data/X.PNG", true, "data/x.png", true},
    {"a folder is not a file", {"data/shader/inside"}, "data/SHADER", false, "data/SHADER", false},
    {"a file is not a folder", {"data"}, "DATA/x.png", false, "DATA/x.png", false},
    {"missing", {"data/plasma.frag"}, "data/plasma2.frag", false, "data/plasma2.frag", false},
    {"letters outside A-Z must match", {"data/\xc3\xa9t\xc3\xa9.png"}, "data/\xc3\x89T\xc3\x89.png", false,
     "data/\xc3\x89T\xc3\x89.png", false},
    {"empty", {}, "", false, "", false},
};

TEST(FindFile, FindsFilesAsWindowsDoes) {
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.what);
        TempWorkDir dir;
        for (const char* file : c.files) writeFile(file, "x");
        const FoundFile found = FindFile(c.written);
        EXPECT_EQ(found.found, c.found);
        EXPECT_EQ(found.path, c.path);
        EXPECT_EQ(found.caseDiffers, c.caseDiffers);
    }
}

// The written name of a Windows plug-in, with the loader's retry path, finds the Linux build.
TEST(FindFile, FindsTheRetryPathOfADllByCase) {
    TempWorkDir dir;
    writeFile("plugins/up.so", "x");
    EXPECT_FALSE(FindFile(ModuleLoadPath("plugins\\UP.DLL")).found);
    const FoundFile retry = FindFile(ModuleRetryPath("plugins\\UP.DLL"));
    EXPECT_TRUE(retry.found);
    EXPECT_EQ(retry.path, "plugins/up.so");
    EXPECT_TRUE(retry.caseDiffers);
}

// A folder to search from, as a release is checked from outside it.
TEST(FindFile, SearchesFromAFolder) {
    TempWorkDir dir;
    writeFile("release/Data/Sky.frag", "x");
    const FoundFile found = FindFile("data\\sky.frag", "release");
    EXPECT_TRUE(found.found);
    EXPECT_EQ(found.path, "Data/Sky.frag");
    EXPECT_TRUE(found.caseDiffers);
    EXPECT_FALSE(FindFile("data\\sky.frag").found);  // not from the working folder
    EXPECT_TRUE(FindFile(dir.path() + "/release/data/sky.frag", "elsewhere").found);  // absolute
}

// The SDK's fopen for plug-ins opens what the look-up finds, and fails as fopen does without it.
TEST(FindFile, PlugInsOpenWhatTheLookUpFinds) {
    TempWorkDir dir;
    writeFile("Data/Logo.png", "logo");
    FILE* file = vantor2_fopen("data\\LOGO.PNG", "rb");
    ASSERT_NE(file, nullptr);
    char bytes[8] = {};
    EXPECT_EQ(std::fread(bytes, 1, sizeof bytes, file), 4u);
    EXPECT_STREQ(bytes, "logo");
    std::fclose(file);
    errno = 0;
    EXPECT_EQ(vantor2_fopen("data\\other.png", "rb"), nullptr);
    EXPECT_EQ(errno, ENOENT);
    // Too small a buffer is refused, with nothing written past it.
    char small[4] = {'.', '.', '.', '.'};
    EXPECT_EQ(vantor2_find_file(nullptr, "Data/Logo.png", small, sizeof small), VANTOR2_NOT_FOUND);
    EXPECT_EQ(std::string(small, 4), "....");
}

}  // namespace
