/*
 * Composes the text of a release's README from top to bottom in one string. The target decides the
 * player's name and how it is started; the demo's display settings decide the sentences about the
 * screen, an empty setting standing for the player's default. The text is only returned: no file
 * is read or written here.
 */
#include "programs/release/release_info.h"

namespace {

// The demo's bytes as a plain text: printable ASCII kept, anything else (another code page's
// letters, control bytes) as '?', so the file reads the same in every editor.
std::string plain(const std::string& bytes) {
    std::string text;
    for (unsigned char c : bytes) text += c >= 0x20 && c < 0x7F ? static_cast<char>(c) : '?';
    return text;
}

// A length as "M:SS", whole seconds rounded up: a demo of 1.495 s plays for "0:02".
std::string minutes(int64_t ms) {
    // Adding 999 before the division rounds up: 1495 + 999 = 2494 gives 2 seconds, while 2000
    // stays at 2.
    const int64_t seconds = (ms + 999) / 1000;
    const std::string s = std::to_string(seconds % 60);
    // A single digit gets a leading zero: 65000 ms is 65 s, hence "1:05". Minutes are not folded
    // into hours, so one hour reads "60:00".
    return std::to_string(seconds / 60) + ":" + (s.size() < 2 ? "0" : "") + s;
}

std::string displayText(const ReleaseDemo& demo) {
    std::string text;
    const std::string& display = demo.display;
    // Anything other than empty, "mode" or "desktop" is taken as a size such as 1920x1080 and put
    // into the sentence as it stands.
    if (display.empty() || display == "mode")
        text = "It plays full screen, with the display switched to 800x600 pixels";
    else if (display == "desktop")
        text = "It plays full screen at the desktop's own size, without switching the display's mode";
    else
        text = "It plays full screen, with the display switched to " + display + " pixels";
    // A screen of its own size keeps the 4:3 picture unless told to fill it (the player's rule).
    const bool keep = demo.aspect == "keep" || (demo.aspect.empty() && !display.empty() && display != "mode");
    // For 1920x1080 with no aspect given, keep is true; with "fill" it is false and the next line
    // speaks instead, so at most one of the two clauses appears. The clauses continue an open
    // sentence, so a new one belongs before the full stop below.
    if (keep) text += "; the picture\nkeeps its 4:3 shape, centred, with black beside it";
    if (demo.aspect == "fill") text += "; the picture\nfills the whole screen";
    if (demo.vsync == "off") text += "; frames do not wait for the display";
    text += ".\n";
    if (demo.choose == "on") text += "Before it starts, a small window lets you choose the display.\n";
    return text;
}

}  // namespace

std::string releaseInfoText(const ReleaseDemo& demo, ReleaseTarget target, const std::string& version) {
    const bool windows = isWindows(target);
    const std::string title = demo.title.empty() ? "A demo" : plain(demo.title);
    const std::string player = windows ? "vantor2-player.exe" : "vantor2-player";
    // The underline is measured after plain(), where one byte is one column, so it is as long as
    // the title.
    std::string text = title + "\n" + std::string(title.size(), '=') + "\n\n";
    if (!demo.note.empty()) text += plain(demo.note) + "\n\n";
    text += "How to run it\n-------------\n";
    text += windows ? "Double-click " + player + " in this folder (" +
                          (target == ReleaseTarget::Win64 ? "64-bit Windows" : "32-bit or 64-bit Windows") + ").\n"
                    : "Run ./" + player + " in this folder (Linux on x86-64).\n";
    text += "It plays data/demo.file with the plug-ins of this folder, from whatever folder it is started in,\n"
            "and installs nothing.\n";
    // A length of 0 still counts as a demo that ends; only a negative one means it does not.
    text += demo.lengthMs >= 0 ? "The demo ends by itself after " + minutes(demo.lengthMs) + ".\n\n"
                               : "The demo plays until you end it.\n\n";
    text += "Keys\n----\nEscape ends the demo.\n\n";
    text += "Display\n-------\n" + displayText(demo);
    text += "From a command line, " + player + " -w plays it in an 800x600 window instead.\n";
    // playerIni is filled only from a [release] table, so other demos get no word about the file.
    if (!demo.playerIni.empty())
        text += "player.ini, beside data/, holds the display choices: display = mode, desktop or\n"
                "WIDTHxHEIGHT; aspect = keep or fill; vsync = on or off; choose = on or off.\n";
    text += "\nMade with Vantor2 Player " + version +
            " (LICENSE.txt); the libraries it uses and their licences are\nin THIRD-PARTY-LICENSES.txt.\n";
    return text;
}
