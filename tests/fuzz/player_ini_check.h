// player_ini_check.h: player.ini from arbitrary bytes, and what must hold whatever it holds.
//
//     std::string broken = CheckPlayerIni(bytes, size);   // "" when every check held
//
// Every message is one line that names the file and a line inside the text; what was read,
// written back, reads into the same choices without a message. Crashes, leaks and undefined
// behaviour are for the sanitizers to find.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

std::string CheckPlayerIni(const uint8_t* data, size_t size);
