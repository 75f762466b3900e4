/*
 * Turns the command line into CaptureOptions in two stages, with an empty string for success and a
 * message for failure. ParseCaptureOptions reads the arguments, derives the kind of output from
 * the file name and checks the options against each other. Musical times are only stored as text
 * there, because placing them takes a tempo; PlaceMusicalTimes converts them afterwards, and from
 * and to are final only then. After a message the options may be partly filled in.
 */
#include "programs/capture/capture_options.h"

#include <charconv>
#include <cmath>
#include <string_view>

#include "demo_source/command_line_time.h"

namespace {
// The length is compared first because the subtraction would wrap round for a text shorter than
// the ending.
bool endsWith(std::string_view text, std::string_view end) {
    return text.size() >= end.size() && text.substr(text.size() - end.size()) == end;
}

template <typename T>
bool parseWhole(std::string_view text, T& value) {
    // from_chars skips no spaces and takes no plus sign, and it stops at the first character that
    // does not fit, so "30x" is refused by the test on end. The value may have been overwritten
    // even then.
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    return error == std::errc() && end == text.data() + text.size();
}

// Bits per second, whole, with an optional k (1000) or M (1000000): "6M", "160k", "128000";
// from 8 kbit/s to 1 Gbit/s.
bool parseBitrate(std::string_view text, int64_t& bits) {
    int64_t unit = 1;
    if (text.ends_with("k")) unit = 1000;
    if (text.ends_with("M")) unit = 1000000;
    if (unit > 1) text.remove_suffix(1);
    int64_t value = 0;
    // Dividing the limit keeps the product from overflowing: "6M" compares 6 with 1000 and becomes
    // 6000000, while "2000M" is refused before it is multiplied. A bare "k" leaves no digits and
    // fails to parse.
    if (!parseWhole(text, value) || value <= 0 || value > 1000000000 / unit) return false;
    bits = value * unit;
    return bits >= 8000;
}

// from_chars also reads "inf" and "nan" as doubles; both are turned down here, as are negative
// times.
bool parseSeconds(std::string_view text, double& seconds) {
    return parseWhole(text, seconds) && std::isfinite(seconds) && seconds >= 0 && seconds <= 2147483.0;
}
}  // namespace

std::string ParseCaptureOptions(int argc, const char* const* argv, CaptureOptions& options) {
    // Help is looked for in a pass of its own, so it wins over any mistake elsewhere on the line.
    // Both passes start at 0: argv holds the arguments without the program's name.
    for (int i = 0; i < argc; ++i)
        if (const std::string_view arg = argv[i]; arg == "--help" || arg == "-h") {
            options.help = true;
            return "";
        }
    for (int i = 0; i < argc; ++i) {
        const std::string_view arg = argv[i];
        const bool hasValue = i + 1 < argc;
        const std::string_view value = hasValue ? argv[i + 1] : "";
        if (arg == "--fps" || arg == "--from" || arg == "--to" || arg == "--size" || arg == "--watchdog" ||
            arg == "--video-bitrate" || arg == "--audio-bitrate") {
            if (!hasValue) return std::string(arg) + " needs a value";
            // Steps over the value, so that one starting with a dash, such as "-5", is judged by
            // its option and not taken for an unknown option.
            ++i;
        }
        if (arg == "--fps") {
            if (!parseWhole(value, options.fps) || options.fps < 1 || options.fps > 1000)
                return "--fps takes a whole number from 1 to 1000, not '" + std::string(value) + "'";
        } else if (arg == "--from") {
            // A musical time is kept as text and leaves options.from untouched until
            // PlaceMusicalTimes runs.
            if (IsMusicalTime(value)) options.musicalFrom = value;
            else if (!parseSeconds(value, options.from)) return "--from takes seconds, not '" + std::string(value) + "'";
        } else if (arg == "--to") {
            double to = 0;
            if (IsMusicalTime(value)) options.musicalTo = value;
            else if (!parseSeconds(value, to)) return "--to takes seconds, not '" + std::string(value) + "'";
            else options.to = to;
        } else if (arg == "--size") {
            // Splits at the first x: "800x600" gives 800 and 600, while "800x600x2" fails because
            // "600x2" is no whole number. Width and height are stored only once both have passed.
            const size_t x = value.find('x');
            int w = 0, h = 0;
            if (x == std::string_view::npos || !parseWhole(value.substr(0, x), w) ||
                !parseWhole(value.substr(x + 1), h) || w < 1 || h < 1 || w > 8192 || h > 8192)
                return "--size takes WIDTHxHEIGHT (1 to 8192 each), not '" + std::string(value) + "'";
            options.width = w;
            options.height = h;
        } else if (arg == "--watchdog") {
            if (!parseSeconds(value, options.watchdog) || options.watchdog > 86400)
                return "--watchdog takes seconds (0 for none), not '" + std::string(value) + "'";
        } else if (arg == "--video-bitrate" || arg == "--audio-bitrate") {
            if (!parseBitrate(value, arg == "--video-bitrate" ? options.videoBitrate : options.audioBitrate))
                return std::string(arg) + " takes bits per second from 8k to 1000M (such as 6M or 160k), not '" +
                       std::string(value) + "'";
        } else if (arg == "--render-only") {
            options.kind = CaptureOptions::Kind::Nothing;
        } else if (arg.starts_with("-") && arg.size() > 1) {
            // A single "-" is not an option and falls through to OUTPUT.
            return "unknown option '" + std::string(arg) + "'";
        } else if (options.output.empty()) {
            options.output = arg;
        } else {
            return "one OUTPUT only, but '" + std::string(arg) + "' follows '" + options.output + "'";
        }
    }
    // With a musical time on either side the two cannot be compared yet; PlaceMusicalTimes makes
    // this check then.
    if (options.musicalFrom.empty() && options.musicalTo.empty() && options.to && options.to <= options.from)
        return "--to must come after --from";
    // Has to come before the kind is derived from the file name below, which would overwrite
    // Nothing.
    if (options.kind == CaptureOptions::Kind::Nothing)
        return options.output.empty() ? "" : "--render-only writes nothing, so it takes no OUTPUT";
    if (options.output.empty()) return "OUTPUT is missing";
    const std::string_view out = options.output;
    // The ending alone decides, and case counts: "a.mp4" is a video, while "a.MP4" and "a.mp4/"
    // are frames.
    const bool video = !endsWith(out, "/") && (endsWith(out, ".mp4") || endsWith(out, ".mkv") || endsWith(out, ".webm"));
    options.kind = video ? CaptureOptions::Kind::Video : CaptureOptions::Kind::Frames;
    // The encoders' 4:2:0 pictures halve both sizes.
    if (video && (options.width % 2 || options.height % 2))
        return "a video's --size must be even in both directions";
    // Zero means that no bitrate was given; parseBitrate accepts nothing below 8000, so the two
    // cannot be confused.
    if (!video && (options.videoBitrate || options.audioBitrate))
        return "--video-bitrate and --audio-bitrate are for a video (.mp4, .mkv or .webm)";
    return "";
}

std::string PlaceMusicalTimes(CaptureOptions& options, const std::optional<MusicalTempo>& tempo) {
    std::string problem;
    double seconds = 0;
    if (!options.musicalFrom.empty()) {
        // A null pointer tells ReadCommandLineTime that there is no tempo.
        if (!ReadCommandLineTime("--from", options.musicalFrom, tempo ? &*tempo : nullptr, seconds, problem)) return problem;
        options.from = seconds;
        // Clearing the text marks the time as placed, so a second call would not convert it again.
        options.musicalFrom.clear();
    }
    if (!options.musicalTo.empty()) {
        if (!ReadCommandLineTime("--to", options.musicalTo, tempo ? &*tempo : nullptr, seconds, problem)) return problem;
        options.to = seconds;
        options.musicalTo.clear();
    }
    // Checked on the placed times, since a musical --from may be paired with a --to in seconds or
    // the other way round. Equal times are refused as well.
    if (options.to && options.to <= options.from) return "--to must come after --from";
    return "";
}
