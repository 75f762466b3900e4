// release_settings.h: the [release] table of a demo source: the display choices a release of the
// demo starts with, which vantor2-release writes beside the release's data/ as player.ini.
//
//     DemoReleaseSettings release;
//     ReadDemoSource("demo.toml", model, nullptr, nullptr, &release);  // demo_source.h
//     if (release.present) ini = PlayerIniText(release);              // "display = desktop\n..."
//
//     [release]
//     display = "desktop"     # "mode" (800x600, 32 bits), "desktop" or "WxH" ("1920x1080")
//     aspect = "keep"         # "keep" (4:3, centred) or "fill"
//     vsync = "on"            # "on" or "off" (true and false also read)
//     choose = "off"          # "on": a start-up choice of display before the window opens
//
// The reader refuses any other key and any other value, at the value's line and column, so what
// reaches player.ini is always something the player reads.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "demo_source/demo_source.h"

struct ReleaseSetting {
    std::string key, value;  // value as player.ini writes it: "desktop", "1280x720", "on"
    SourcePlace place;
};

struct DemoReleaseSettings {
    bool present = false;  // the source has a [release] table (it may be empty)
    SourcePlace place;     // the table's
    std::vector<ReleaseSetting> settings;  // in the source's order
};

// The keys of the table, in the order player.ini lists them.
inline constexpr std::string_view kReleaseKeys[] = {"display", "aspect", "vsync", "choose"};

// "" when `value` is one that `key` takes; otherwise what was expected, as "expected mode,
// desktop or WIDTHxHEIGHT (such as 1280x720), found '1280'".
std::string CheckReleaseSetting(std::string_view key, std::string_view value);

// player.ini's text: a comment line, then "key = value" per setting, in kReleaseKeys' order.
std::string PlayerIniText(const DemoReleaseSettings& release);
