// The note on a demo file older than its source: by modification time to the nanosecond, and
// only when both files are there.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <optional>

#include "playback/stale_demo_file.h"
#include "temp_dir.h"

namespace {
// Returns void because ASSERT_EQ leaves the function with a plain return. The array holds the
// access time and then the modification time.
void setTime(const char* path, timespec when) {
    const timespec both[2] = {when, when};
    ASSERT_EQ(utimensat(AT_FDCWD, path, both, 0), 0) << path;
}

TEST(StaleDemoFile, IsNotedOnlyWhenTheSourceChangedAfterTheDemoFile) {
    // The row with 1999 seconds and 999999999 nanoseconds needs the seconds compared first: by
    // nanoseconds alone the source would seem newer.
    const struct {
        const char* name;
        std::optional<timespec> file, source;  // nullopt: no such file
        bool noted;
    } rows[] = {
        {"source newer", timespec{1000, 0}, timespec{2000, 0}, true},
        {"source newer by a nanosecond", timespec{1000, 5}, timespec{1000, 6}, true},
        {"same time", timespec{1000, 5}, timespec{1000, 5}, false},
        {"source older", timespec{2000, 0}, timespec{1999, 999999999}, false},
        {"no source", timespec{1000, 0}, std::nullopt, false},
        {"no demo file", std::nullopt, timespec{1000, 0}, false},
    };
    for (const auto& row : rows) {
        // Every row gets a new directory, so a file from the row before cannot stand in for one
        // that should be missing.
        TempWorkDir dir;
        if (row.file) {
            writeFile("data/demo.file", "");
            // Set after writing, since the write itself would move the modification time to the
            // present.
            setTime("data/demo.file", *row.file);
        }
        if (row.source) {
            writeFile("demo.toml", "");
            setTime("demo.toml", *row.source);
        }
        EXPECT_EQ(StaleDemoFileNote(), row.noted ? "data/demo.file is older than demo.toml: run vantor2-demo build" : "")
            << row.name;
    }
}
}  // namespace
