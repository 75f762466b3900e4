// system_message.h: a system message's placeholders filled in. Internal to the platform layer.
//
//     FillMessageInserts("Bad EXE format for %1.", "plugins/fade.dll")  // "Bad EXE format for plugins/fade.dll."
//
// Windows' messages carry inserts ("%1", "%2!s!") for the caller to fill; shown unfilled they
// read as a fault of ours. The first is the file the loader was given; the others, which the
// loader's errors do not use, are said to be unknown.
// "%n" becomes a space, "%%" a percent sign, and "%0" ends the text, as FormatMessage reads them.
// Pure text, so it is the same on every system.
#pragma once

#include <string>
#include <string_view>

std::string FillMessageInserts(std::string_view message, std::string_view file);
