#include "demo_source/musical_time.h"

#include <charconv>
#include <cmath>

#include "demo_source/source_text.h"

namespace {
constexpr double kMostMs = 2147483647.0;  // the demo's clock ends here

// The next word of `text`, blanks before it skipped.
std::string_view word(std::string_view& text) {
    while (!text.empty() && text.front() == ' ') text.remove_prefix(1);
    size_t end = text.find(' ');
    if (end == std::string_view::npos) end = text.size();
    const std::string_view w = text.substr(0, end);
    text.remove_prefix(end);
    return w;
}

bool number(std::string_view text, double& value) {
    if (text.empty() || text.front() == '+' || text.front() == '-') return false;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    return error == std::errc() && end == text.data() + text.size() && std::isfinite(value);
}
}  // namespace

bool IsMusicalTime(std::string_view text) { return text.starts_with("bar ") || text == "bar"; }

bool ParseMusicalTime(std::string_view text, const MusicalTempo& tempo, double& ms, std::string& problem) {
    const std::string found = ", found " + BytesToSourceText(std::string(text));
    std::string_view rest = text;
    const std::string_view bar = word(rest) == "bar" ? word(rest) : std::string_view();
    double bars = 0;
    if (!number(bar, bars) || bars < 1 || bars != std::floor(bars)) {
        problem = "expected a bar counted from 1, as in \"bar 12\" or \"bar 12 beat 3\"" + found;
        return false;
    }
    double beats = 1;
    if (const std::string_view next = word(rest); !next.empty()) {
        const std::string_view beat = next == "beat" ? word(rest) : std::string_view();
        if (!number(beat, beats) || !word(rest).empty()) {
            problem = "expected \"bar N beat B\", a beat counted from 1" + found;
            return false;
        }
        if (beats < 1 || beats >= tempo.beatsPerBar + 1) {
            problem = "expected a beat from 1 to below " + std::to_string(tempo.beatsPerBar + 1) + " (" +
                      std::to_string(tempo.beatsPerBar) + " beats a bar)" + found;
            return false;
        }
    }
    if (!(tempo.bpm > 0)) {
        problem = "expected bpm at the top of the source for a time in bars and beats" + found;
        return false;
    }
    ms = tempo.firstBeatMs + ((bars - 1) * tempo.beatsPerBar + (beats - 1)) * 60000.0 / tempo.bpm;
    if (ms > kMostMs) {
        problem = "expected a time within the demo's clock (up to 2147483.647s)" + found;
        return false;
    }
    return true;
}
