// plugin_description_check.h: a plug-in's DescribeDLL text and a script line's arguments, from
// arbitrary bytes, and what must hold whatever they hold.
//
//     std::string broken = CheckPluginDescription(bytes, size);   // "" when every check held
//
// The bytes up to the first NUL are the description, the rest up to a line break the arguments
// of a line. A
// description refused says why on one line; one that reads reads the same again, lists its
// arguments, is written out for authors, and holds the line's arguments to a verdict of one line
// (empty when they fit). Crashes, leaks and undefined behaviour are for the sanitizers to find.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

std::string CheckPluginDescription(const uint8_t* data, size_t size);
