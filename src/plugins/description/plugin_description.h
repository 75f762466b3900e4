// plugin_description.h: what a plug-in says its script lines take and which controller tracks
// it reads (its DescribeDLL text), read into data, and a line's arguments held against it.
//
//     PluginDescription d;
//     std::string why;
//     if (!ParsePluginDescription("args: y:number, size:number[1..32], message:text", d, &why)) ...
//     std::string misfit = LineMisfit(d, "plugins/text.so", "230,9,HELLO");
//     // "plugins/text.so takes y, size, message: 2 of 3 given" ... or empty when it fits
//
// The grammar is documented in docs/plugins.md; this is its one reader, which the tools, the
// player's one-line note and the SDK's tests share.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

struct PluginArgument {
    enum class Type { Number, Integer, Text, File };
    enum class Count { One, Optional, Repeated };

    std::string name;
    Type type = Type::Number;
    Count count = Count::One;
    // Bounds of a number; open bounds exclude their value ("(0..]": more than 0).
    std::optional<double> low, high;
    bool lowOpen = false, highOpen = false;
    std::string defaultValue;  // as written after '='; empty: none said
};

// "file-lines: shader: // iChannelN: keyboard": a form of line that the file a file argument
// names may hold, as its author writes it.
struct PluginFileLine {
    std::string arg;   // the file argument's name
    std::string line;  // the form, as written
};

struct PluginDescription {
    std::vector<PluginArgument> args;
    bool blanksSeparate = false;         // "separators: blanks-or-commas"; otherwise commas alone
    std::vector<std::string> keywords;   // words that may stand among the arguments ("blend")
    std::vector<std::string> tracks;     // names, or patterns where '*' stands for any run of bytes
    std::vector<PluginFileLine> fileLines;  // in the order written
};

// True and `out` filled when `text` follows the grammar; otherwise false and `why` says where
// ("line 2: expected a type (number, integer, text, file), found 'nubmer'").
bool ParsePluginDescription(std::string_view text, PluginDescription& out, std::string* why = nullptr);

// Whether a track the plug-in declares it reads covers `name`.
bool ReadsTrack(const PluginDescription& d, std::string_view name);

// Why a line's arguments (what follows its command word, without ",scene,layer") do not fit
// the description, in one sentence that names the plug-in by `plugin`; empty when they fit.
// A value given as "@track" fits any number and is not held against a range.
std::string LineMisfit(const PluginDescription& d, std::string_view plugin, std::string_view args);
// Whether LineMisfit would find nothing, without making its sentence: for lines past those a
// tool lists.
bool LineFits(const PluginDescription& d, std::string_view args);

// The arguments as messages and documents list them: "y, size, [speed], param...".
std::string ArgumentList(const PluginDescription& d);
// The description as an author reads it, for documents and the inspector: the line's form, then
// one row an argument (its type, range, default, and whether it may be left out or repeated),
// then the keywords, the tracks and the lines each file may hold:
//     plugins/text.so y,size,message
//       y        number
//       size     number, 1 to 32
//       message  text: the rest of the line, commas included
std::string DescriptionForAuthors(std::string_view plugin, const PluginDescription& d);

