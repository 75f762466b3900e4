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

bool IsMusicalTime(std::string_view text) {
    return text.starts_with("bar ") || text == "bar" || text.starts_with("order ") || text == "order";
}

namespace {
bool whole(std::string_view text, double& value) { return number(text, value) && value == std::floor(value); }

// "order N row M": the time the song reaches that row.
bool orderRow(std::string_view text, const ModuleRowTimes& module, double& ms, std::string& problem, const std::string& found) {
    std::string_view rest = text;
    word(rest);  // "order"
    double order = -1, row = -1;
    const bool written = whole(word(rest), order) && word(rest) == "row" && whole(word(rest), row) && word(rest).empty();
    if (!written) {
        problem = "expected \"order N row M\", counted from 0 as trackers count" + found;
        return false;
    }
    if (order >= static_cast<double>(module.seconds.size())) {
        problem = "expected an order the module has (0 to " + std::to_string(static_cast<int64_t>(module.seconds.size()) - 1) + ")" + found;
        return false;
    }
    const std::vector<double>& rows = module.seconds[static_cast<size_t>(order)];
    if (row >= static_cast<double>(rows.size())) {
        problem = rows.empty() ? "expected an order that holds a pattern" + found
                               : "expected a row of that order's pattern (0 to " + std::to_string(rows.size() - 1) + ")" + found;
        return false;
    }
    ms = rows[static_cast<size_t>(row)] * 1000;
    return true;
}

// Row `index` of the song's sequence, counted over every order's rows, with its fraction. The
// orders are walked, not copied: a source asks this for every time it writes in bars.
bool sequenceRow(double index, const ModuleRowTimes& module, double& ms) {
    const double first = std::floor(index);
    if (!(first >= 0)) return false;
    size_t left = static_cast<size_t>(first);
    const double* at = nullptr;    // that row's time
    const double* next = nullptr;  // the one after it in the sequence
    const double* before = nullptr;  // the one before it, for the step after the last row
    for (const std::vector<double>& rows : module.seconds) {
        if (rows.empty()) continue;
        if (at) {
            next = &rows.front();
            break;
        }
        if (left < rows.size()) {
            at = &rows[left];
            if (left + 1 < rows.size()) {
                next = &rows[left + 1];
                break;
            }
            if (left > 0) before = &rows[left - 1];
        } else {
            left -= rows.size();
            before = &rows.back();
        }
    }
    if (!at) return false;
    const double step = next ? *next - *at : before ? *at - *before : 0;
    ms = (*at + (index - first) * step) * 1000;
    return true;
}
}  // namespace

bool ParseMusicalTime(std::string_view text, const MusicalTempo& tempo, double& ms, std::string& problem) {
    const std::string found = ", found " + BytesToSourceText(std::string(text));
    if (text.starts_with("order")) {
        const ModuleRowTimes* module = tempo.module ? tempo.module() : nullptr;
        if (!module) {
            problem = "expected a module as the demo's music for a time in orders and rows" + found;
            return false;
        }
        return orderRow(text, *module, ms, problem, found);
    }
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
        const ModuleRowTimes* module = tempo.module ? tempo.module() : nullptr;
        if (!module) {
            problem = "expected bpm at the top of the source (or a module as its music) for a time in bars and beats" + found;
            return false;
        }
        if (beats >= module->rowsPerBar / module->rowsPerBeat + 1) {
            problem = "expected a beat from 1 to below " + std::to_string(module->rowsPerBar / module->rowsPerBeat + 1) + " (" +
                      std::to_string(module->rowsPerBar / module->rowsPerBeat) + " beats a bar of the module)" + found;
            return false;
        }
        const double row = (bars - 1) * module->rowsPerBar + (beats - 1) * module->rowsPerBeat;
        if (!sequenceRow(row, *module, ms)) {
            problem = "expected a bar within the module's song" + found;
            return false;
        }
        return true;
    }
    ms = tempo.firstBeatMs + ((bars - 1) * tempo.beatsPerBar + (beats - 1)) * 60000.0 / tempo.bpm;
    if (ms > kMostMs) {
        problem = "expected a time within the demo's clock (up to 2147483.647s)" + found;
        return false;
    }
    return true;
}
