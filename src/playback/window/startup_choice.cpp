/*
 * Turns one fixed table of options into a choice box, and the pressed button back into window
 * settings. The table index links the steps: labels go to the box in table order, the answer comes
 * back as an index, and ApplyStartupChoice looks it up in the same table.
 */
#include "playback/window/startup_choice.h"

#include <vector>

#include "platform/window/message_box.h"

namespace {

constexpr StartupOption kOptions[] = {
    {.label = "Full screen"},
    {.label = "640x480", .screen = Screen::Size, .width = 640, .height = 480},
    {.label = "1024x768", .screen = Screen::Size, .width = 1024, .height = 768},
    {.label = "1280x720", .screen = Screen::Size, .width = 1280, .height = 720},
    {.label = "1920x1080", .screen = Screen::Size, .width = 1920, .height = 1080},
    {.label = "Windowed", .windowed = true},
    {.label = "Quit", .quit = true},
};
// Quit has to stay the last row, since its index comes from the table's length: 7 rows give 6.
constexpr size_t kQuit = std::size(kOptions) - 1;

}  // namespace

std::span<const StartupOption> StartupOptions() { return kOptions; }

size_t DefaultStartupOption(const DisplayChoices& display) {
    if (display.screen == Screen::Size) {
        for (size_t i = 0; i < std::size(kOptions); ++i) {
            const StartupOption& o = kOptions[i];
            if (o.screen == Screen::Size && o.width == display.width && o.height == display.height) return i;
        }
    }
    // Row 0 also answers for a size the table lacks, such as 800x600.
    return 0;
}

bool ApplyStartupChoice(size_t index, WindowSettings& settings) {
    if (index >= std::size(kOptions)) return true;
    const StartupOption& o = kOptions[index];
    if (o.quit) return false;
    if (o.windowed) {
        settings.fullscreen = false;
        return true;
    }
    settings.fullscreen = true;
    settings.display.screen = o.screen;
    settings.display.width = o.width;
    settings.display.height = o.height;
    return true;
}

bool ChooseAtStartup(WindowSettings& settings) {
    std::vector<const char*> labels;
    for (const StartupOption& o : kOptions) labels.push_back(o.label);
    const int answer = ShowChoiceBox("Vantor2 Player", "How should the demo be shown?", labels,
                                     static_cast<int>(DefaultStartupOption(settings.display)), static_cast<int>(kQuit));
    // Tested before the cast, which would turn -1 into a huge index.
    if (answer < 0) return true;
    return ApplyStartupChoice(static_cast<size_t>(answer), settings);
}
