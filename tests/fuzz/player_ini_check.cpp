/*
 * Parses bytes as player.ini, checks each message the parser gives, then writes the parsed choices
 * out and parses them again. Messages do not end the check: the choices read alongside them must
 * survive the second pass too, this time without a message.
 */
#include "tests/fuzz/player_ini_check.h"

#include <algorithm>
#include <cstdlib>
#include <string_view>

#include "playback/window/player_ini.h"

std::string CheckPlayerIni(const uint8_t* data, size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    const PlayerIniRead read = ParsePlayerIni(text);
    const long lines = static_cast<long>(std::count(text.begin(), text.end(), '\n')) + 1;
    const std::string start = std::string(kPlayerIniName) + ":";
    for (const std::string& error : read.errors) {
        if (error.find_first_of("\r\n") != std::string::npos) return "a message of more than one line: " + error;
        if (error.compare(0, start.size(), start) != 0) return "a message that does not name the file: " + error;
        // strtol gives 0 when no digits follow the colon, so a message without a line number fails
        // the range test as well.
        const long line = std::strtol(error.c_str() + start.size(), nullptr, 10);
        if (line < 1 || line > lines) return "a message at a line outside the text: " + error;
    }
    const std::string written = WritePlayerIni(read.ini);
    const PlayerIniRead again = ParsePlayerIni(written);
    if (!again.errors.empty()) return "what was read, written back, is refused: " + again.errors.front();
    if (!(again.ini == read.ini)) return "what was read, written back, reads into other choices:\n" + written;
    return "";
}
