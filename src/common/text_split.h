// text_split.h: take a text apart at a one-character delimiter.
//
//     TextBefore(false, " ", "cube 1,2")  -> "cube"
//     TextAfter(" ", "cube 1,2", false)   -> "1,2"
//     ExtractExt("music.ogg")             -> ".ogg"
//
// Only a delimiter exactly one byte long matches; an empty or longer one matches nothing.
// SkipFirst leaves the first character unexamined and uncopied; DropLast the last one.
#pragma once

#include <string>
#include <string_view>

// The characters before the first delimiter (the whole text when there is none).
std::string TextBefore(bool SkipFirst, const char* delimiter, std::string_view text);
// The characters after the first delimiter, later delimiters included (empty when there is none).
std::string TextAfter(const char* delimiter, std::string_view text, bool DropLast);
// "." followed by everything after the first period of the whole name; "." when there is none.
std::string ExtractExt(std::string_view fileName);
