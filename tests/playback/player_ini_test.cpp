/*
 * Tables of ini text go through ParsePlayerIni, and the settings and error strings that come back
 * are compared with exact expected values. The parser reports problems as strings beside the
 * settings rather than by throwing, so each test can check both from one call. WritePlayerIni is
 * tested through the parser, since what it writes must read back equal. Only the last test reads
 * files from disk; the others work on text and path strings in memory.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "playback/window/player_ini.h"
#include "tests/support/fixtures/temp_dir.h"

namespace {

// Takes all five fields, so an expected value in a table states the keys a line must leave alone
// as well as the one it sets.
DisplayChoices choices(Screen screen, int32_t width, int32_t height, Aspect aspect, bool vsync) {
    DisplayChoices d;
    d.screen = screen;
    d.width = width;
    d.height = height;
    d.aspect = aspect;
    d.vsync = vsync;
    return d;
}

// What a file that sets nothing must give. The rows below pin it down: it equals Screen::Mode,
// size 0 by 0, Aspect::Unset and vsync on, since "vsync = on" has to compare equal to it.
const DisplayChoices kDefault;

// Each row is parsed on its own, so a key that its text leaves out must come back with its
// default. The display is compared as a whole, which also catches a line that sets a field of
// another key.
TEST(PlayerIni, ReadsEveryKeyAndValue) {
    struct Case { const char* text; DisplayChoices display; bool choose; };
    const Case cases[] = {
        {"", kDefault, false},
        {"display = mode\n", kDefault, false},
        {"display = desktop\n", choices(Screen::Desktop, 0, 0, Aspect::Unset, true), false},
        {"display = 1280x720\n", choices(Screen::Size, 1280, 720, Aspect::Unset, true), false},
        {"display = 640X480\n", choices(Screen::Size, 640, 480, Aspect::Unset, true), false},
        {"aspect = keep\n", choices(Screen::Mode, 0, 0, Aspect::Keep, true), false},
        {"aspect = fill\n", choices(Screen::Mode, 0, 0, Aspect::Fill, true), false},
        {"vsync = off\n", choices(Screen::Mode, 0, 0, Aspect::Unset, false), false},
        {"vsync = on\n", kDefault, false},
        {"choose = on\n", kDefault, true},
        {"choose = off\n", kDefault, false},
        // Case, blanks, comments, Windows line ends and a byte order mark do not count.
        {"\xEF\xBB\xBF" "DISPLAY=Desktop\r\nAspect\t=  FILL \r\n", choices(Screen::Desktop, 0, 0, Aspect::Fill, true), false},
        {"# display = desktop\n; vsync = off\n\n   \nchoose = on  # ask first\n", kDefault, true},
        {"display = desktop ; the hall's projector\n", choices(Screen::Desktop, 0, 0, Aspect::Unset, true), false},
        // A later line for a key wins; a size left behind by an earlier one does not stay.
        {"display = 1024x768\ndisplay = desktop\n", choices(Screen::Desktop, 0, 0, Aspect::Unset, true), false},
        {"vsync = off\nvsync = on", kDefault, false},  // no line end at the end of the file
    };
    for (const Case& c : cases) {
        const PlayerIniRead read = ParsePlayerIni(c.text);
        EXPECT_TRUE(read.errors.empty()) << c.text << ": " << (read.errors.empty() ? "" : read.errors[0]);
        EXPECT_EQ(read.ini.display, c.display) << c.text;
        EXPECT_EQ(read.ini.choose, c.choose) << c.text;
    }
}

// A line that is wrong names its line, what was expected and what stood there; its key keeps its
// default and every other line still counts.
TEST(PlayerIni, AWrongLineIsNamedAndItsKeyKeepsItsDefault) {
    struct Case { const char* text; const char* error; };
    const Case cases[] = {
        {"vsync = off\n\ndisplay = big\n", "player.ini:3: expected display = mode, desktop or WIDTHxHEIGHT, found 'big'"},
        {"display =\n", "player.ini:1: expected display = mode, desktop or WIDTHxHEIGHT, found ''"},
        {"display = 0x600\n", "player.ini:1: expected display = mode, desktop or WIDTHxHEIGHT, found '0x600'"},
        {"display = 800x\n", "player.ini:1: expected display = mode, desktop or WIDTHxHEIGHT, found '800x'"},
        {"display = 800x600x32\n", "player.ini:1: expected display = mode, desktop or WIDTHxHEIGHT, found '800x600x32'"},
        {"display = -800x600\n", "player.ini:1: expected display = mode, desktop or WIDTHxHEIGHT, found '-800x600'"},
        {"display = 99999x600\n", "player.ini:1: expected display = mode, desktop or WIDTHxHEIGHT, found '99999x600'"},
        {"display = 1280 x 720\n", "player.ini:1: expected display = mode, desktop or WIDTHxHEIGHT, found '1280 x 720'"},
        {"aspect = stretch\n", "player.ini:1: expected aspect = keep or fill, found 'stretch'"},
        {"vsync = yes\n", "player.ini:1: expected vsync = on or off, found 'yes'"},
        {"choose = 1\n", "player.ini:1: expected choose = on or off, found '1'"},
        {"Resolution = 1280x720\n", "player.ini:1: expected a key display, aspect, vsync or choose, found 'Resolution'"},
        {"fullscreen\n", "player.ini:1: expected key = value, found 'fullscreen'"},
        {"[display]\n", "player.ini:1: expected key = value, found '[display]'"},
        {"aspect = \x01keep\n", "player.ini:1: expected aspect = keep or fill, found '\\x01keep'"},
    };
    for (const Case& c : cases) {
        // Every row ends with a line end, so the added setting stands on a line of its own. It is
        // valid, and it turns choose on only if the parser goes on after the error.
        const PlayerIniRead read = ParsePlayerIni(std::string(c.text) + "choose = on\n");
        // An ASSERT, because the next line reads errors[0], which must exist. It also rules out a
        // second message for the same line.
        ASSERT_EQ(read.errors.size(), 1u) << c.text;
        EXPECT_EQ(read.errors[0], c.error);
        // The wrong line changed nothing; the line after it still counts.
        EXPECT_TRUE(read.ini.choose) << c.text;
        // vsync is not checked here, because the first row turns it off with a valid line.
        EXPECT_EQ(read.ini.display.screen, Screen::Mode) << c.text;
        EXPECT_EQ(read.ini.display.aspect, Aspect::Unset) << c.text;
    }
}

// The three settings cover each Screen value, each Aspect value, and both states of vsync and
// choose, so a value the writer drops or spells in a way the parser refuses shows up here.
TEST(PlayerIni, WhatIsWrittenReadsBackTheSame) {
    PlayerIni desktop;
    desktop.display = choices(Screen::Desktop, 0, 0, Aspect::Keep, true);
    PlayerIni size;
    size.display = choices(Screen::Size, 1920, 1080, Aspect::Fill, false);
    size.choose = true;
    for (const PlayerIni& ini : {PlayerIni{}, desktop, size}) {
        const std::string text = WritePlayerIni(ini);
        const PlayerIniRead read = ParsePlayerIni(text);
        EXPECT_TRUE(read.errors.empty()) << text;
        EXPECT_EQ(read.ini, ini) << text;
    }
    // Reading back alone would accept any spelling the parser takes, such as 1920X1080, so the
    // written form of a size is pinned here too.
    EXPECT_NE(WritePlayerIni(size).find("display = 1920x1080\n"), std::string::npos) << WritePlayerIni(size);
}

// The path is worked out from the text alone: none of these files has to exist, and the separators
// of the input are kept. "/data/demo.file" must keep its leading slash and give "/player.ini", not
// a relative name.
TEST(PlayerIni, LiesBesideTheDataFolderOfTheDemoFile) {
    struct Case { const char* demoFile; const char* ini; };
    const Case cases[] = {
        {"data/demo.file", "player.ini"},
        {"/games/demo/data/demo.file", "/games/demo/player.ini"},
        {"C:\\party\\demo\\data\\demo.file", "C:\\party\\demo\\player.ini"},
        {"/data/demo.file", "/player.ini"},
        {"demo.file", "player.ini"},
        {"other/demo.file", "other/player.ini"},  // not in a data/ folder: beside the file
    };
    for (const Case& c : cases) EXPECT_EQ(PlayerIniPath(c.demoFile), c.ini) << c.demoFile;
}

TEST(PlayerIni, AMissingFileIsTheDefaultAndAnUnreadableOneIsSaid) {
    TempWorkDir dir;
    PlayerIniRead none = ReadPlayerIni("player.ini");
    EXPECT_TRUE(none.errors.empty());
    EXPECT_EQ(none.ini, PlayerIni{});

    // The first line is good and the second misspells off, so one read must return both a changed
    // setting and an error. The found text is 'of' without the carriage return.
    writeFile("player.ini", "display = desktop\r\nvsync = of\r\n");
    PlayerIniRead read = ReadPlayerIni("player.ini");
    EXPECT_EQ(read.ini.display.screen, Screen::Desktop);
    EXPECT_EQ(read.errors, std::vector<std::string>{"player.ini:2: expected vsync = on or off, found 'of'"});

    // A directory is a path that exists but cannot be read as a file, so it must give an error
    // where a missing file gives none.
    std::filesystem::create_directory("folder.ini");
    PlayerIniRead folder = ReadPlayerIni("folder.ini");
    ASSERT_EQ(folder.errors.size(), 1u);
    // rfind with position 0 can only match at the start, so this checks that the message begins
    // with the path. The wording after it is left open.
    EXPECT_EQ(folder.errors[0].rfind("folder.ini: ", 0), 0u) << folder.errors[0];
    EXPECT_EQ(folder.ini, PlayerIni{});
}

}  // namespace
