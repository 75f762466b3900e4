/*
 * Checks one setting of the table at a time, and writes a whole table out as text without checking
 * it again, so settings have to pass CheckReleaseSetting before they reach PlayerIniText.
 */
#include "demo_source/release_settings.h"

#include <charconv>

namespace {

// A side of a display mode: digits only, 1 to 16384 (more than any display driver offers).
bool isSide(std::string_view text) {
    if (text.empty() || text.size() > 5) return false;
    int value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    // from_chars stops at the first character it can't use, so `end` must reach the text's end:
    // "12a" is refused. It takes a minus sign, which the lower bound then refuses.
    return error == std::errc() && end == text.data() + text.size() && value >= 1 && value <= 16384 && text[0] != '0';
}

bool isMode(std::string_view text) {
    // Splits at the first 'x', so a second one lands in the height: "1x2x3" fails on "2x3".
    const size_t x = text.find('x');
    return x != std::string_view::npos && isSide(text.substr(0, x)) && isSide(text.substr(x + 1));
}

}  // namespace

std::string CheckReleaseSetting(std::string_view key, std::string_view value) {
    const std::string found = ", found '" + std::string(value) + "'";
    if (key == "display") {
        if (value == "mode" || value == "desktop" || isMode(value)) return "";
        return "expected mode, desktop or WIDTHxHEIGHT (such as 1280x720)" + found;
    }
    if (key == "aspect") return value == "keep" || value == "fill" ? "" : "expected keep or fill" + found;
    if (key == "vsync" || key == "choose") return value == "on" || value == "off" ? "" : "expected on or off" + found;
    return "expected display, aspect, vsync or choose, found '" + std::string(key) + "'";
}

std::string PlayerIniText(const DemoReleaseSettings& release) {
    std::string text = "# Display choices of this release, from the [release] table of its demo source.\n";
    // A setting under a key outside kReleaseKeys gets no line.
    for (std::string_view key : kReleaseKeys)
        for (const ReleaseSetting& setting : release.settings)
            if (setting.key == key) text += setting.key + " = " + setting.value + "\n";
    return text;
}
