#include "programs/preview/text_wrap.h"

#include <algorithm>

std::vector<std::string> WrapText(std::string_view text, size_t width) {
    constexpr std::string_view kIndent = "  ";
    width = std::max<size_t>(width, kIndent.size() + 1);  // room for the text after the indent
    std::vector<std::string> lines;
    while (true) {
        const std::string_view indent = lines.empty() ? std::string_view() : kIndent;
        const size_t room = width - indent.size();
        if (text.size() <= room) {
            lines.push_back(std::string(indent) + std::string(text));
            return lines;
        }
        // The last blank within the line's room, or none: then the word is cut at the room.
        size_t cut = text.rfind(' ', room);
        const bool atBlank = cut != std::string_view::npos && cut > 0;
        if (!atBlank) cut = room;
        std::string_view piece = text.substr(0, cut);
        while (atBlank && !piece.empty() && piece.back() == ' ') piece.remove_suffix(1);
        lines.push_back(std::string(indent) + std::string(piece));
        text.remove_prefix(atBlank ? cut + 1 : cut);
        while (!text.empty() && text.front() == ' ') text.remove_prefix(1);
        if (text.empty()) return lines;
    }
}
