/*
 * Turns the text of a small settings file into display choices, and such choices back into text.
 * ReadPlayerIni loads the bytes and passes them to ParsePlayerIni, which cuts them into lines,
 * trims and lower-cases both sides of the equals sign and lets setKey judge the pair. A bad line
 * becomes a message in the result: DemoFileError is built for its what() text and not thrown.
 * PlayerIniPath works on the path's characters alone and does not look at the disk.
 */
#include "playback/window/player_ini.h"

#include <cerrno>
#include <charconv>
#include <cstring>
#include <cstdio>
#include <system_error>

#include "common/demo_file_error.h"

namespace {

constexpr int32_t kMaxSide = 16384;  // larger than any screen; keeps width x height in 32 bits

// The result is a view into `s`, so it lives as long as that text. "\r" counts as a blank, which
// is how CR LF line ends disappear.
std::string_view trimmed(std::string_view s) {
    const char* blanks = " \t\r\f\v";
    const size_t first = s.find_first_not_of(blanks);
    if (first == std::string_view::npos) return {};
    return s.substr(first, s.find_last_not_of(blanks) - first + 1);
}

// Changes ASCII letters only, whatever the locale, so the bytes of a UTF-8 name pass through
// untouched.
std::string lowered(std::string_view s) {
    std::string out(s);
    for (char& c : out)
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    return out;
}

// The folder part of a path, "" when it has none; a root keeps its separator ("/").
std::string_view folderOf(std::string_view path) {
    const size_t slash = path.find_last_of("/\\");
    if (slash == std::string_view::npos) return {};
    return path.substr(0, slash == 0 ? 1 : slash);
}

std::string_view nameOf(std::string_view path) {
    const size_t slash = path.find_last_of("/\\");
    return slash == std::string_view::npos ? path : path.substr(slash + 1);
}

bool readSide(std::string_view digits, int32_t& side) {
    // Five digits are enough for 16384 and keep the number far from overflowing.
    if (digits.empty() || digits.size() > 5) return false;
    // from_chars stops at the first character it can't use, so "600x2" is turned down by the `end`
    // check; it does accept a minus sign, which the lower bound of 1 catches.
    const auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), side);
    return error == std::errc() && end == digits.data() + digits.size() && side >= 1 && side <= kMaxSide;
}

// "1280x720": two decimal numbers of 1 to kMaxSide, nothing else.
bool readSize(std::string_view value, int32_t& width, int32_t& height) {
    const size_t x = value.find('x');
    if (x == std::string_view::npos) return false;
    return readSide(value.substr(0, x), width) && readSide(value.substr(x + 1), height);
}

bool readOnOff(std::string_view value, bool& on) {
    if (value == "on") on = true;
    else if (value == "off") on = false;
    else return false;
    return true;
}

// Sets the key's field from a lower-case value; the message of what was expected when the value
// is not one of the key's.
const char* setKey(PlayerIni& ini, std::string_view key, std::string_view value) {
    DisplayChoices& d = ini.display;
    if (key == "display") {
        int32_t width = 0, height = 0;
        if (value == "mode") d.screen = Screen::Mode;
        else if (value == "desktop") d.screen = Screen::Desktop;
        else if (readSize(value, width, height)) d.screen = Screen::Size;
        else return "expected display = mode, desktop or WIDTHxHEIGHT";
        // Still 0 for mode and desktop, so "display = 1280x720" followed by "display = desktop"
        // leaves no old size behind.
        d.width = width;
        d.height = height;
        return nullptr;
    }
    if (key == "aspect") {
        if (value == "keep") d.aspect = Aspect::Keep;
        else if (value == "fill") d.aspect = Aspect::Fill;
        else return "expected aspect = keep or fill";
        return nullptr;
    }
    if (key == "vsync") return readOnOff(value, d.vsync) ? nullptr : "expected vsync = on or off";
    if (key == "choose") return readOnOff(value, ini.choose) ? nullptr : "expected choose = on or off";
    // ParsePlayerIni recognises an unknown key by this message's first 14 characters, "expected a
    // key"; reword both together. A shorter match would not do, since "expected aspect" shares the
    // first ten.
    return "expected a key display, aspect, vsync or choose";
}

}  // namespace

PlayerIniRead ParsePlayerIni(std::string_view text, const std::string& path) {
    PlayerIniRead read;
    if (text.substr(0, 3) == "\xEF\xBB\xBF") text.remove_prefix(3);
    int line = 0;
    while (!text.empty()) {
        // Counted before blank and comment lines are skipped, so messages carry the line number an
        // editor shows.
        ++line;
        const size_t end = text.find('\n');
        const std::string_view whole = text.substr(0, end);
        // A last line without a newline takes all that is left, which ends the loop.
        text.remove_prefix(end == std::string_view::npos ? text.size() : end + 1);

        const std::string_view content = trimmed(whole);
        if (content.empty() || content[0] == '#' || content[0] == ';') continue;
        const size_t equals = content.find('=');
        if (equals == std::string_view::npos) {
            read.errors.push_back(DemoFileError(path, line, "expected key = value", content).what());
            continue;
        }
        const std::string_view keyText = trimmed(content.substr(0, equals));
        std::string_view valueText = content.substr(equals + 1);
        // Cut before trimming, so "desktop  # note" gives "desktop". With nothing before the "#"
        // the value is empty, which setKey refuses for every key.
        valueText = trimmed(valueText.substr(0, valueText.find_first_of("#;")));
        const std::string key = lowered(keyText);
        const std::string value = lowered(valueText);
        // Tried on a copy and kept only when accepted: after "vsync = off", a line "vsync = maybe"
        // adds a message and vsync stays off.
        PlayerIni changed = read.ini;
        if (const char* expected = setKey(changed, key, value)) {
            // An unknown key is named; a known one's value is what was wrong.
            const bool known = std::strncmp(expected, "expected a key", 14) != 0;
            // Quotes the text before lower-casing, so the author finds it as written.
            read.errors.push_back(DemoFileError(path, line, expected, known ? valueText : keyText).what());
            continue;
        }
        read.ini = changed;
    }
    return read;
}

PlayerIniRead ReadPlayerIni(const std::string& path) {
    PlayerIniRead read;
    std::FILE* file = std::fopen(path.c_str(), "rb");
    if (!file) {
        if (errno != ENOENT) read.errors.push_back(DemoFileError(path, std::strerror(errno)).what());
        return read;
    }
    std::string text;
    char buffer[4096];
    size_t got = 0;
    while ((got = std::fread(buffer, 1, sizeof buffer, file)) > 0) text.append(buffer, got);
    // fread returns 0 at the end of the file and on an error alike; only ferror tells them apart.
    // The reason is saved before fclose, which may change errno.
    const bool failed = std::ferror(file) != 0;
    const int reason = errno;  // a folder of that name opens and fails here, with EISDIR
    std::fclose(file);
    if (failed) {
        read.errors.push_back(DemoFileError(path, std::strerror(reason)).what());
        return read;
    }
    return ParsePlayerIni(text, path);
}

std::string PlayerIniPath(const std::string& demoFile) {
    const std::string_view path = demoFile;
    std::string_view folder = folderOf(path);
    // Any case of "data" counts, and one level only is climbed: "C:\Demo\Data\x.file" gives
    // "C:\Demo".
    if (lowered(nameOf(folder)) == "data") folder = folderOf(folder);
    if (folder.empty()) return kPlayerIniName;
    std::string ini(folder);
    // The demo file's own separator: a demo's paths may be written either way.
    if (ini.back() != '/' && ini.back() != '\\') ini += path[folder.size()];
    // `folder` is a prefix of `path`, so the character just past it is the separator that followed
    // it. A root such as "/" already ends in one and gets no second: "/data/x.file" gives
    // "/player.ini".
    return ini + kPlayerIniName;
}

std::string WritePlayerIni(const PlayerIni& ini) {
    const DisplayChoices& d = ini.display;
    std::string text = "# How the player meets the screen; without this file it switches to 800x600.\n";
    text += "display = ";
    switch (d.screen) {
    case Screen::Mode: text += "mode"; break;
    case Screen::Desktop: text += "desktop"; break;
    // The form readSize takes back; a side outside 1 to kMaxSide would be refused on reading.
    case Screen::Size: text += std::to_string(d.width) + "x" + std::to_string(d.height); break;
    }
    text += "\n";
    // An unset aspect has no word in the file, so it is expressed by leaving the line out.
    if (d.aspect == Aspect::Keep) text += "aspect = keep\n";
    if (d.aspect == Aspect::Fill) text += "aspect = fill\n";
    text += d.vsync ? "vsync = on\n" : "vsync = off\n";
    text += ini.choose ? "choose = on\n" : "choose = off\n";
    return text;
}
