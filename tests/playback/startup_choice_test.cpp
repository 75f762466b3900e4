#include <gtest/gtest.h>

#include <string>

#include "playback/window/startup_choice.h"

namespace {

// Every button of the start-up question, from settings player.ini made, to what the player then
// opens. The aspect and vertical sync are player.ini's whatever is pressed.
TEST(StartupChoice, EachAnswerGivesItsWindow) {
    struct Case { const char* label; bool goesOn, fullscreen; Screen screen; int32_t width, height; };
    const Case cases[] = {
        {"Full screen", true, true, Screen::Desktop, 0, 0},
        {"640x480", true, true, Screen::Size, 640, 480},
        {"1024x768", true, true, Screen::Size, 1024, 768},
        {"1280x720", true, true, Screen::Size, 1280, 720},
        {"1920x1080", true, true, Screen::Size, 1920, 1080},
        {"Windowed", true, false, Screen::Size, 800, 450},  // the display stays, unused
        {"Quit", false, true, Screen::Size, 800, 450},
    };
    ASSERT_EQ(StartupOptions().size(), std::size(cases));
    for (size_t i = 0; i < std::size(cases); ++i) {
        const Case& c = cases[i];
        EXPECT_EQ(std::string(StartupOptions()[i].label), c.label);
        WindowSettings settings;
        settings.showFps = true;
        settings.display = {.screen = Screen::Size, .width = 800, .height = 450, .aspect = Aspect::Fill, .vsync = false};
        EXPECT_EQ(ApplyStartupChoice(i, settings), c.goesOn) << c.label;
        EXPECT_EQ(settings.fullscreen, c.fullscreen) << c.label;
        EXPECT_EQ(settings.display.screen, c.screen) << c.label;
        EXPECT_EQ(settings.display.width, c.width) << c.label;
        EXPECT_EQ(settings.display.height, c.height) << c.label;
        EXPECT_EQ(settings.display.aspect, Aspect::Fill) << c.label;
        EXPECT_FALSE(settings.display.vsync) << c.label;
        EXPECT_TRUE(settings.showFps) << c.label;
    }
}

// Return presses what player.ini already says, when the question offers it.
TEST(StartupChoice, ReturnPressesWhatPlayerIniSays) {
    struct Case { DisplayChoices display; const char* label; };
    const Case cases[] = {
        {{}, "Full screen"},
        {{.screen = Screen::Desktop}, "Full screen"},
        {{.screen = Screen::Size, .width = 1280, .height = 720}, "1280x720"},
        {{.screen = Screen::Size, .width = 1280, .height = 1024}, "Full screen"},  // not offered
    };
    for (const Case& c : cases) EXPECT_STREQ(StartupOptions()[DefaultStartupOption(c.display)].label, c.label);
}

}  // namespace
