/*
 * Splits the input into a description and a line's arguments, parses the description, and tries
 * the other description functions on the result. A refusal ends the check once its reason proves
 * to be one line; the later calls run only on a description that parsed, and where two functions
 * answer the same question their answers must agree.
 */
#include "tests/fuzz/plugin_description_check.h"

#include <string_view>

#include "plugins/description/plugin_description.h"

namespace {

bool oneLine(std::string_view text) { return text.find_first_of("\r\n") == std::string_view::npos; }

}  // namespace

std::string CheckPluginDescription(const uint8_t* data, size_t size) {
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    // The bytes "ab", NUL, "x,y" give the text "ab" and the arguments "x,y"; without a NUL
    // everything is description and the arguments are empty.
    const size_t nul = bytes.find('\0');
    const std::string_view text = bytes.substr(0, nul);
    // A script line never holds a line break: the demo file's reader ends the line there.
    std::string_view args = nul == std::string_view::npos ? std::string_view() : bytes.substr(nul + 1);
    args = args.substr(0, args.find_first_of("\r\n"));

    PluginDescription d;
    std::string why;
    if (!ParsePluginDescription(text, d, &why)) {
        if (why.empty() || !oneLine(why)) return "a description refused without one line that says why: " + why;
        return "";
    }
    PluginDescription again;
    if (!ParsePluginDescription(text, again) || again.args.size() != d.args.size() ||
        again.keywords != d.keywords || again.tracks != d.tracks || again.blanksSeparate != d.blanksSeparate ||
        again.fileLines.size() != d.fileLines.size())
        return "the same description read into another";
    if (!d.args.empty() && ArgumentList(d).empty()) return "arguments listed as nothing";
    if (DescriptionForAuthors("plugins/fuzz.so", d).empty()) return "a description written out as nothing";
    const std::string misfit = LineMisfit(d, "plugins/fuzz.so", args);
    if (!oneLine(misfit)) return "a misfit of more than one line: " + misfit;
    // LineFits must be true exactly when LineMisfit returns an empty text.
    if (LineFits(d, args) != misfit.empty()) return "a line that fits by one reading and not by the other: " + misfit;
    for (const std::string& track : d.tracks)
        if (track.find('*') == std::string::npos && !ReadsTrack(d, track)) return "a declared track it does not read";
    return "";
}
