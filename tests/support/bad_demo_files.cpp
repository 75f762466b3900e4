/*
 * Builds the table of bad demo files from one good layout. Helpers join, cut or replace lines of
 * kLayout by their 1-based numbers, and file() wraps a recipe so that the bytes are made only when
 * a row runs. BadDemoFileRows starts with hand-written rows, adds rows generated over malformed
 * integers, counts and cut points, and last gives two of the generated rows their exact error text
 * by name. A row with no expected text leaves the reader's answer open.
 */
#include "bad_demo_files.h"

#include <filesystem>

#include "temp_dir.h"

namespace fs = std::filesystem;

std::string join(const Lines& lines, const char* end) {
    std::string text;
    for (const std::string& line : lines) text += line + end;
    return text;
}

// The rows count on these positions: 6, 8, 11, 13, 26, 29 and 32 hold counts, 27 the script line
// and 30 the plug-in name. Adding or removing a line shifts them, and the line numbers in the
// expected messages with them.
const Lines kLayout = {"Title", "music.ogg", "loading.xm", "Please wait", "", "1", "Intro", "1", "0", "1000", "1",
                       "Layer 1", "1", "0", "0", "0", "speed", "", "2.5", "", "", "", "", "", "", "1",
                       "cube speed[0]", "", "1", "cube", "", "0", ""};

// The number must be 1 to 33, as it indexes the copy unchecked. The text may hold line ends of its
// own, which push the later lines down.
std::string layoutWith(int number, const std::string& text) {
    Lines lines = kLayout;
    lines[number - 1] = text;
    return join(lines);
}

std::string noise(size_t size, uint32_t seed) {
    std::string s(size, '\0');
    // Unsigned arithmetic wraps at 32 bits, so a seed gives the same bytes everywhere. The top
    // byte is taken because the low bits of such a generator repeat after short runs. Seed 1
    // becomes 1015568748, or 0x3C88596C, so the first byte is 0x3C.
    for (char& c : s) c = static_cast<char>((seed = seed * 1664525u + 1013904223u) >> 24);
    return s;
}

std::string withoutEndOfFile(std::string s) {
    for (char& c : s)
        if (c == '\x1a') c = '\x1b';
    return s;
}

namespace {
// Contents are made when a row runs, so the test process stays small when it starts the player
// (whose peak memory, as the system counts it, includes the memory of its parent at the start).
std::function<void()> file(std::function<std::string()> content) {
    return [content = std::move(content)] { writeFile("data/demo.file", content()); };
}
}  // namespace

namespace {
// What the player says of kLayout's music, which no row puts in place.
const char* const kLoadingMusicMissing = "data/demo.file:3: the loading music 'loading.xm' does not open: not found";
const char* const kMusicMissing = "data/demo.file:2: the music 'music.ogg' does not open: not found";
}  // namespace

// Covers both ends: (1, 5) takes indices 0 to 4.
std::string layoutLines(size_t first, size_t last) {
    return join(Lines(kLayout.begin() + static_cast<long>(first - 1), kLayout.begin() + static_cast<long>(last)));
}

std::vector<DemoRow> BadDemoFileRows() {
    std::vector<DemoRow> rows = {
        {"missing file", [] { fs::create_directories("data"); }, "data/demo.file: No such file or directory"},
        {"directory in its place", [] { fs::create_directories("data/demo.file"); }, "data/demo.file: Is a directory"},
        {"empty file", file([] { return ""; })},
        {"random bytes 4 KB", file([] { return noise(4096, 1); })},
        {"random bytes 64 KB", file([] { return noise(65536, 2); })},
        {"random bytes 1 MB", file([] { return noise(1 << 20, 3); })},
        // Random bytes soon hold a 0x1A, which ends the file; without it the reader meets the noise.
        {"random bytes 64 KB without 0x1A", file([] { return withoutEndOfFile(noise(65536, 5)); })},
        {"random bytes 1 MB without 0x1A", file([] { return withoutEndOfFile(noise(1 << 20, 6)); })},
        {"random bytes after a good header", file([] { return layoutLines(1, 5) + noise(8192, 4); })},
        {"CR-only line ends", file([] { return join(kLayout, "\r"); })},
        {"CR LF line ends", file([] { return join(kLayout, "\r\n"); })},
        {"0x1A after line 13", file([] { return layoutLines(1, 13) + "\x1a" + layoutLines(14, 33); })},
        {"0x1A inside the script line", file([] { return layoutWith(27, "cube speed[0]\x1a and more"); })},
        {"10 MB title line", file([] { return layoutWith(1, std::string(10 << 20, 'T')); })},
        {"10 MB scene count line", file([] { return layoutWith(6, std::string(10 << 20, '7')); }),
         "data/demo.file:6: expected an integer, found '" + std::string(32, '7') + "'"},
        // To a command word that names no plug-in: the test plug-in would write it to disk every frame.
        {"10 MB script line", file([] { return layoutWith(27, "tube " + std::string(10 << 20, 'x')); }), "",
         {kLoadingMusicMissing, kMusicMissing,
          "data/demo.file:27: 'tube' names no loaded plug-in; lines that begin with it are passed over"}},
        {"the plug-in's name misspelt", file([] { return layoutWith(30, "cubes"); }), "",
         {kLoadingMusicMissing, kMusicMissing,
          "data/demo.file:30: plug-in 'cubes' does not load: ./cubes: No such file or directory; ./cubes.so: No "
          "such file or directory",
          "data/demo.file:27: 'cube' names no loaded plug-in; lines that begin with it are passed over"}},
        {"10 MB of empty lines before the scene count",
         file([] { return layoutWith(6, std::string(10 << 20, '\n') + "1"); })},
    };

    // Malformed integers, where the scene count stands.
    const std::pair<const char*, std::string> malformed[] = {
        {"text", "abc"},
        {"digits then text", "12abc"},
        {"overflow", "2147483648"},
        {"negative overflow", "-2147483649"},
        {"hex overflow", "$80000000"},
        {"0x hex overflow", "0x100000000"},
        {"bare minus", "-"},
        {"bare plus", "+"},
        {"bare dollar", "$"},
        {"bare 0x", "0x"},
        {"bare x", "x"},
        {"sign after the dollar", "$-1"},
        {"token over 32 bytes", std::string(40, '1')},
        {"text over 32 bytes", std::string(33, 'a')},
    };
    for (const auto& [what, token] : malformed) {
        // A plain copy for the lambda to hold: the row's file is made after this function returns,
        // when the malformed array is gone.
        const std::string value = token;
        // The reader's message quotes at most 32 characters, so the row of 40 ones expects 32 of
        // them.
        rows.push_back({std::string("malformed integer: ") + what, file([value] { return layoutWith(6, value); }),
                        "data/demo.file:6: expected an integer, found '" + value.substr(0, 32) + "'"});
    }
    // '12abc' at every other integer of the layout.
    for (int line : {8, 9, 10, 11, 13, 14, 15, 16, 26, 29, 32})
        rows.push_back({"'12abc' at line " + std::to_string(line), file([line] { return layoutWith(line, "12abc"); })});

    // Counts of -1, -2 and 2147483647 at every count of the layout.
    const std::pair<int, const char*> counts[] = {{6, "scene count"},     {8, "block count"},   {11, "layer count"},
                                                  {13, "variable count"}, {26, "script lines"}, {29, "plug-in names"},
                                                  {32, "loading lines"}};
    // Seven counts by three values give 21 rows, named as in 'scene count -1'; the pass below
    // finds its rows by these names.
    for (const auto& [countLine, what] : counts)
        for (const std::string value : {"-1", "-2", "2147483647"}) {
            const int line = countLine;
            rows.push_back({std::string(what) + " " + value, file([line, value] { return layoutWith(line, value); })});
        }
    // If a label above changes, its name no longer matches here, and the row runs with no exact
    // text asked for.
    for (DemoRow& row : rows) {
        if (row.name == "scene count 2147483647")
            row.expected = "data/demo.file:6: expected a count that the file holds (at most 1000 records past its "
                           "end), found '2147483647'";
        // Only -2 gets a text: the message itself allows -1.
        if (row.name == "variable count -2")
            row.expected = "data/demo.file:13: expected a variable count of -1 or more, found '-2'";
    }

    // The layout cut off after every line, and before the end of every line.
    for (size_t kept = 0; kept <= kLayout.size(); ++kept) {
        // kept runs from 0, an empty file, to 33, the whole layout.
        rows.push_back({"cut after line " + std::to_string(kept),
                        file([kept] { return kept ? layoutLines(1, kept) : ""; })});
        if (kept > 0)
            rows.push_back({"cut before the end of line " + std::to_string(kept), file([kept] {
                                const std::string text = layoutLines(1, kept);
                                return text.substr(0, text.size() - 1);
                            })});
    }
    return rows;
}
