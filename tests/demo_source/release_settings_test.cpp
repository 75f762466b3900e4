// The [release] table of a demo source: what it reads into, in the source's order, and the
// player.ini written from it, in the keys' own order.
#include <gtest/gtest.h>

#include "demo_source/release_settings.h"

namespace {

// Reads a source held in memory and returns just its release part, dropping the demo model. The
// name demo.toml is passed along with the text, and no file of that name is written here.
DemoReleaseSettings readRelease(const std::string& source) {
    DemoModel model;
    DemoReleaseSettings release;
    ReadDemoSourceText(source, "demo.toml", model, nullptr, nullptr, &release);
    return release;
}

TEST(ReleaseSettings, TheTableReadsIntoPlayerIniInTheKeysOrder) {
    const DemoReleaseSettings release = readRelease(
        "title = \"T\"\n[release]\nvsync = false\naspect = \"keep\"\ndisplay = \"1920x1080\"\nchoose = true\n");
    ASSERT_TRUE(release.present);
    EXPECT_EQ(release.place.line, 2);
    ASSERT_EQ(release.settings.size(), 4u);
    EXPECT_EQ(release.settings[0].key, "vsync");
    EXPECT_EQ(release.settings[0].value, "off");
    EXPECT_EQ(release.settings[0].place.line, 3);
    EXPECT_EQ(release.settings[3].value, "on");
    // The source gives vsync, aspect, display, choose, and the text must come out as display,
    // aspect, vsync, choose. The booleans false and true have become off and on by then.
    EXPECT_EQ(PlayerIniText(release),
              "# Display choices of this release, from the [release] table of its demo source.\n"
              "display = 1920x1080\naspect = keep\nvsync = off\nchoose = on\n");
}

TEST(ReleaseSettings, WithoutTheTableNothingIsPresentAndTheDemoIsTheSame) {
    const std::string demo = "title = \"T\"\n[[scenes]]\nblocks = [{from = \"0s\", to = \"1s\"}]\n";
    DemoModel without, with;
    DemoReleaseSettings release;
    ReadDemoSourceText(demo, "demo.toml", without, nullptr, nullptr, &release);
    EXPECT_FALSE(release.present);
    EXPECT_TRUE(release.settings.empty());
    // The same release object is filled again, so its empty state has to be checked before this
    // read. A [release] header names a top-level table, so it closes the scene above instead of
    // joining it.
    ReadDemoSourceText(demo + "[release]\ndisplay = \"desktop\"\n", "demo.toml", with, nullptr, nullptr, &release);
    EXPECT_TRUE(release.present);
    EXPECT_EQ(WriteDemoFile(with), WriteDemoFile(without));
}

TEST(ReleaseSettings, EachKeyTakesItsValues) {
    struct Row {
        const char* key;
        const char* value;
        // True when CheckReleaseSetting must return an empty text, which means no complaint. The
        // display rows pin the edge: a width of 16384 passes and 16385 does not.
        bool good;
    } rows[] = {
        {"display", "mode", true},     {"display", "desktop", true},  {"display", "640x480", true},
        {"display", "16384x1", true},  {"display", "16385x1", false}, {"display", "0640x480", false},
        {"display", "640X480", false}, {"display", "640x", false},    {"display", "", false},
        {"aspect", "keep", true},      {"aspect", "fill", true},      {"aspect", "Keep", false},
        {"vsync", "on", true},         {"vsync", "off", true},        {"vsync", "1", false},
        {"choose", "on", true},        {"choose", "off", true},       {"vsinc", "on", false},
    };
    for (const Row& row : rows)
        EXPECT_EQ(CheckReleaseSetting(row.key, row.value).empty(), row.good) << row.key << " = " << row.value;
}

}  // namespace
