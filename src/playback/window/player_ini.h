// player_ini.h: player.ini, the optional file beside a demo's data/ folder that chooses how the
// player meets the screen. Without it the player starts as it always has.
//
//     PlayerIniRead read = ReadPlayerIni(PlayerIniPath(desc.demoFile));
//     for (const std::string& e : read.errors) SayToAuthor(kProgramName, e);
//     desc.window.display = read.ini.display;
//
//     std::string text = WritePlayerIni(ini);   // ParsePlayerIni(text).ini == ini, no errors
//
// The file holds one `key = value` a line:
//
//     display = desktop      # mode (the 800x600 switch, the default), desktop, or e.g. 1280x720
//     aspect = keep          # keep (4:3, centred, black around it) or fill (the whole screen)
//     vsync = on             # on (the default) or off
//     choose = off           # on: ask at start-up (desktop, each allowed mode, windowed, quit)
//
// Blank lines are skipped; a line whose first character is # or ; is a comment, and so is
// whatever follows a # or ; after a value. Keys and values may be written in any case, blanks
// around them do not count, CR LF line ends and a UTF-8 byte order mark (as Windows editors
// write them) are read as well. A later line for a key replaces an earlier one.
//
// A line that cannot be read leaves its key at its default and gives one message in the form of
// the demo file's errors, "player.ini:3: expected display = mode, desktop or WIDTHxHEIGHT, found
// 'big'"; every other line still counts, so a release with a mistyped line still starts.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "playback/window/display_choices.h"

inline constexpr const char* kPlayerIniName = "player.ini";

struct PlayerIni {
    DisplayChoices display;
    bool choose = false;  // ask at start-up, before the window opens
    bool operator==(const PlayerIni&) const = default;
};

struct PlayerIniRead {
    PlayerIni ini;
    std::vector<std::string> errors;  // one line each, in the file's order
};

// `path` names the text in the messages.
PlayerIniRead ParsePlayerIni(std::string_view text, const std::string& path = kPlayerIniName);
// No file is no error: the defaults. A file that exists but cannot be read is one message,
// "<path>: <the system's reason>".
PlayerIniRead ReadPlayerIni(const std::string& path);
// Where the player.ini of a demo file lies: in the folder that holds its data/ folder, so
// "player.ini" for "data/demo.file" and "/games/demo/player.ini" for "/games/demo/data/demo.file".
// A demo file that is not in a data/ folder has it beside itself.
std::string PlayerIniPath(const std::string& demoFile);
// Every key, aspect only when it is set; values in lower case.
std::string WritePlayerIni(const PlayerIni& ini);
