// text_wrap.h: a message broken into lines that fit the window, so that nothing of it is cut off
// (a compiler's message says what is wrong at its end).
//
//     for (const std::string& line : WrapText(message, 110)) draw(line);
//
// Lines break at the last blank that fits, or inside a word longer than a line; a line after the
// first is indented by two blanks, so one message stays apart from the next.
#pragma once

#include <string>
#include <string_view>
#include <vector>

std::vector<std::string> WrapText(std::string_view text, size_t width);
