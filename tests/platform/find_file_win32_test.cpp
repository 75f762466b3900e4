// The file look-up on Windows: the system finds a name in any case, and the look-up gives the
// name as the folder stores it, so that the tools warn of a case difference as on Linux.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/files/find_file.h"
#include "tests/support/fixtures/temp_dir.h"

namespace {

struct Case {
    const char* what;
    std::vector<const char*> files;  // written in the working folder before looking
    const char* written;
    bool found;
    const char* path;
    bool caseDiffers;
};

const Case kCases[] = {
    {"exact", {"data/plasma.frag"}, "data/plasma.frag", true, "data/plasma.frag", false},
    {"exact with backslashes", {"data/sub/a.png"}, "data\\sub\\a.png", true, "data/sub/a.png", false},
    {"file name in another case", {"data/plasma.frag"}, "data/Plasma.FRAG", true, "data/plasma.frag", true},
    {"folder in another case", {"Data/plasma.frag"}, "DATA\\plasma.frag", true, "Data/plasma.frag", true},
    {"a name without a folder", {"Music.OGG"}, "music.ogg", true, "Music.OGG", true},
    {"dot parts keep their place", {"data/a.png"}, "./DATA/../data/A.png", true, "./data/../data/a.png", true},
    {"missing", {"data/plasma.frag"}, "data/plasma2.frag", false, "data/plasma2.frag", false},
};

TEST(FindFileOnWindows, GivesTheNameAsStored) {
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

// A release checked from outside its folder: the folder's own name is not the demo's to spell.
TEST(FindFileOnWindows, SearchesFromAFolder) {
    TempWorkDir dir;
    writeFile("Release/Data/Sky.frag", "x");
    const FoundFile byCase = FindFile("data\\sky.frag", "release");
    EXPECT_TRUE(byCase.found);
    EXPECT_EQ(byCase.path, "Data/Sky.frag");
    EXPECT_TRUE(byCase.caseDiffers);
    const FoundFile exact = FindFile("Data/Sky.frag", "release");
    EXPECT_TRUE(exact.found);
    EXPECT_FALSE(exact.caseDiffers);
}

}  // namespace
