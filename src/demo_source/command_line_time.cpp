/*
 * Turns a time typed as an option's value into seconds, either from a plain number or from a
 * musical position counted by a tempo. SourceTempo reads such a tempo out of a demo source, and
 * ReadCommandLineTime takes one by pointer, null when there is none. On failure
 * ReadCommandLineTime fills problem and leaves seconds as it was; on success it leaves problem
 * alone.
 */
#include "demo_source/command_line_time.h"

#include <charconv>
#include <cmath>
#include <filesystem>

#include "demo_source/demo_source.h"

std::optional<MusicalTempo> SourceTempo(const std::string& path) {
    // The error_code overload reports a failed lookup as false instead of throwing, so a missing
    // path or a folder simply has no tempo.
    if (std::error_code error; !std::filesystem::is_regular_file(path, error)) return std::nullopt;
    DemoModel model;
    DemoSourcePlaces places;
    ReadDemoSource(path, model, &places);
    return places.tempo;
}

bool ReadCommandLineTime(std::string_view option, std::string_view text, const MusicalTempo* tempo, double& seconds,
                         std::string& problem) {
    const std::string quoted = std::string(option) + " '" + std::string(text) + "'";
    if (IsMusicalTime(text)) {
        if (!tempo) {
            problem = quoted + ": a time in bars and beats or in orders and rows is counted by the tempo of the demo's "
                               "source (demo.toml), and the demo is a demo file without one: give seconds";
            return false;
        }
        double ms = 0;
        std::string why;
        if (!ParseMusicalTime(text, *tempo, ms, why)) {
            problem = quoted + ": " + why;
            return false;
        }
        if (ms < 0) {
            problem = quoted + ": expected a time from 0 on, found " + std::to_string(ms / 1000) + " s";
            return false;
        }
        seconds = ms / 1000;
        return true;
    }
    double value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    // from_chars stops at the first character it cannot use, so "12.5s" is caught by end falling
    // short of the text. It also accepts "inf" and "nan", hence the isfinite test.
    if (text.empty() || error != std::errc() || end != text.data() + text.size() || !std::isfinite(value) || value < 0 ||
        value > 2147483.0) {
        problem = quoted + ": expected seconds (such as 12.5) or a musical time (\"bar 12 beat 3\", \"order 4 row 32\")";
        return false;
    }
    seconds = value;
    return true;
}
