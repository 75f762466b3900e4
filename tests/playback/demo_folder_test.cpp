// Where the player's demo is found: the first folder that holds the demo file, each folder looked
// in once, and what a missing demo file's message adds.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "playback/demo_folder.h"
#include "tests/support/fixtures/temp_dir.h"

namespace fs = std::filesystem;

namespace {

TEST(DemoFolder, TheFirstFolderThatHoldsTheDemoFileIsTaken) {
    // Folders a/, b/ and c/ of the working directory; "data/demo.file" is put where a row says.
    const struct {
        const char* name;
        std::vector<const char*> holding;  // what is made under the folders
        std::vector<std::string> candidates;
        const char* found;                 // "" for none
        std::vector<std::string> searched;
    } rows[] = {
        {"in the first", {"a/data/demo.file", "b/data/demo.file"}, {"a", "b"}, "a", {"a"}},
        {"in the second only", {"b/data/demo.file"}, {"a", "b"}, "b", {"a", "b"}},
        {"in none", {"c/data/demo.file"}, {"a", "b"}, "", {"a", "b"}},
        {"the same folder twice is looked in once", {}, {"a", "a", "./a", "b", ""}, "", {"a", "b"}},
        // Something of that name is what the user meant: its own error is better than another demo.
        {"a folder in its place", {"a/data/demo.file/", "b/data/demo.file"}, {"a", "b"}, "a", {"a"}},
        {"a file named data", {"a/data", "b/data/demo.file"}, {"a", "b"}, "b", {"a", "b"}},
    };
    for (const auto& row : rows) {
        TempWorkDir dir;
        for (const char* name : {"a", "b", "c"}) fs::create_directories(name);
        for (const std::string made : row.holding) {
            if (made.back() == '/') fs::create_directories(made);
            else writeFile(made, "");
        }
        std::vector<fs::path> candidates(row.candidates.begin(), row.candidates.end());
        const DemoFolder where = FindDemoFolder("data/demo.file", candidates);
        EXPECT_EQ(where.folder, fs::path(row.found)) << row.name;
        EXPECT_EQ(where.searched, std::vector<fs::path>(row.searched.begin(), row.searched.end())) << row.name;
    }
}

#ifndef _WIN32  // links need a privilege on Windows
TEST(DemoFolder, ALinkThatLeadsNowhereIsNotADemo) {
    TempWorkDir dir;
    fs::create_directories("a/data");
    fs::create_symlink("gone.file", "a/data/demo.file");
    writeFile("b/data/demo.file", "");
    EXPECT_EQ(FindDemoFolder("data/demo.file", {"a", "b"}).folder, fs::path("b"));
}
#endif

TEST(DemoFolder, TheNoteNamesEveryFolderLookedIn) {
    const struct {
        std::vector<fs::path> searched;
        const char* note;
    } rows[] = {
        {{}, ""},
        {{"/home/x"}, " (looked in /home/x)"},
        {{"/home/x", "/opt/demo"}, " (looked in /home/x and /opt/demo)"},
        {{"/a", "/b", "/c"}, " (looked in /a, /b and /c)"},
    };
    for (const auto& row : rows) EXPECT_EQ(LookedInNote(row.searched), row.note);
}

}  // namespace
