// The note on a demo file older than its source: by modification time, to the finest step the
// file system keeps, and only when both files are there.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <optional>

#include "model/stale_demo_file.h"
#include "tests/support/fixtures/temp_dir.h"

namespace {
using std::chrono::nanoseconds;

// A time `offset` after a whole second of yesterday.
void setTime(const char* path, nanoseconds offset) {
    using Clock = std::filesystem::file_time_type::clock;
    const auto base = std::chrono::floor<std::chrono::seconds>(Clock::now()) - std::chrono::hours(24);
    std::error_code error;
    std::filesystem::last_write_time(path, base + std::chrono::duration_cast<std::filesystem::file_time_type::duration>(offset), error);
    ASSERT_FALSE(error) << path << ": " << error.message();
}

TEST(StaleDemoFile, IsNotedOnlyWhenTheSourceChangedAfterTheDemoFile) {
    const struct {
        const char* name;
        std::optional<nanoseconds> file, source;  // nullopt: no such file
        bool noted;
    } rows[] = {
        {"source newer", nanoseconds{1'000'000'000}, nanoseconds{2'000'000'000}, true},
#ifndef _WIN32  // MinGW's std::filesystem keeps file times in whole seconds
        {"source newer by 100 ns", nanoseconds{1'000'000'500}, nanoseconds{1'000'000'600}, true},
#endif
        {"same time", nanoseconds{1'000'000'500}, nanoseconds{1'000'000'500}, false},
        {"source older", nanoseconds{2'000'000'000}, nanoseconds{1'999'999'900}, false},
        {"no source", nanoseconds{1'000'000'000}, std::nullopt, false},
        {"no demo file", std::nullopt, nanoseconds{1'000'000'000}, false},
    };
    for (const auto& row : rows) {
        TempWorkDir dir;
        if (row.file) {
            writeFile("data/demo.file", "");
            setTime("data/demo.file", *row.file);
        }
        if (row.source) {
            writeFile("demo.toml", "");
            setTime("demo.toml", *row.source);
        }
        EXPECT_EQ(StaleDemoFileNote("data/demo.file", "demo.toml"),
                  row.noted ? "data/demo.file is older than demo.toml: run vantor2-demo build demo.toml" : "")
            << row.name;
    }
}
}  // namespace
