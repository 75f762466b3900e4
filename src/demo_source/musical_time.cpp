/*
 * Converts between milliseconds and musical times, in both directions. ParseMusicalTime reads
 * orders and rows from the module's row times; bars and beats are counted by bpm when it is above
 * 0, otherwise by the module's rows. MusicalGrid copies those rows once and answers the reverse
 * question under the same choice, and the text functions format the position it finds. Bars and
 * beats count from 1 in texts and positions but from 0 inside the grid, while orders and rows
 * count from 0 throughout.
 */
#include "demo_source/musical_time.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <vector>

#include "demo_source/source_text.h"

namespace {
constexpr double kMostMs = 2147483647.0;  // the demo's clock ends here

// The next word of `text`, blanks before it skipped.
std::string_view word(std::string_view& text) {
    while (!text.empty() && text.front() == ' ') text.remove_prefix(1);
    // At the end of the text the word is empty, which callers use to check that nothing follows.
    // Only a blank separates words, so a tab stays part of one.
    size_t end = text.find(' ');
    if (end == std::string_view::npos) end = text.size();
    const std::string_view w = text.substr(0, end);
    text.remove_prefix(end);
    return w;
}

bool number(std::string_view text, double& value) {
    // from_chars would accept a minus sign, so signs are refused here. The checks below also
    // refuse leftovers such as "12x", and "inf" and "nan", which from_chars reads as numbers.
    if (text.empty() || text.front() == '+' || text.front() == '-') return false;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    return error == std::errc() && end == text.data() + text.size() && std::isfinite(value);
}
}  // namespace

bool IsMusicalTime(std::string_view text) {
    // The blank keeps out words that merely begin with "bar" or "order". The bare word still
    // counts as a musical time, though ParseMusicalTime then refuses it as incomplete.
    return text.starts_with("bar ") || text == "bar" || text.starts_with("order ") || text == "order";
}

namespace {
bool whole(std::string_view text, double& value) { return number(text, value) && value == std::floor(value); }

// "order N row M": the time the song reaches that row.
bool orderRow(std::string_view text, const ModuleRowTimes& module, double& ms, std::string& problem, const std::string& found) {
    std::string_view rest = text;
    word(rest);  // "order"
    double order = -1, row = -1;
    // Each word() call consumes its word, and && runs them from left to right, so the order of
    // these tests is the grammar. The last one refuses anything after the row.
    const bool written = whole(word(rest), order) && word(rest) == "row" && whole(word(rest), row) && word(rest).empty();
    if (!written) {
        problem = "expected \"order N row M\", counted from 0 as trackers count" + found;
        return false;
    }
    // Compared as doubles before the cast to an index, so a huge number is refused here and never
    // converted.
    if (order >= static_cast<double>(module.seconds.size())) {
        problem = "expected an order the module has (0 to " + std::to_string(static_cast<int64_t>(module.seconds.size()) - 1) + ")" + found;
        return false;
    }
    const std::vector<double>& rows = module.seconds[static_cast<size_t>(order)];
    // An order without rows ends up here for any row, and gets a message of its own.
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
    // Written as a negation so that NaN is refused too.
    if (!(first >= 0)) return false;
    size_t left = static_cast<size_t>(first);
    const double* at = nullptr;    // that row's time
    const double* next = nullptr;  // the one after it in the sequence
    const double* before = nullptr;  // the one before it, for the step after the last row
    for (const std::vector<double>& rows : module.seconds) {
        if (rows.empty()) continue;
        // The wanted row was the last of its order, so the row after it is the first of the next
        // order that has rows.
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
            // For row 0 of an order, `before` keeps the last row of the earlier order, set in the
            // branch below.
            if (left > 0) before = &rows[left - 1];
        } else {
            left -= rows.size();
            before = &rows.back();
        }
    }
    if (!at) return false;
    // A fraction moves on by the distance to the next row: with rows at 0, 0.1 and 0.2 s, index
    // 1.5 gives 150 ms. The song's last row takes the length of the one before it, so index 2.5
    // gives 250 ms; a song of a single row has no step at all.
    const double step = next ? *next - *at : before ? *at - *before : 0;
    ms = (*at + (index - first) * step) * 1000;
    return true;
}
}  // namespace

bool ParseMusicalTime(std::string_view text, const MusicalTempo& tempo, double& ms, std::string& problem) {
    const std::string found = ", found " + BytesToSourceText(std::string(text));
    // Orders and rows need the module even when bpm is given, since only its row times say when a
    // row is reached.
    if (text.starts_with("order")) {
        const ModuleRowTimes* module = tempo.module ? tempo.module() : nullptr;
        if (!module) {
            problem = "expected a module as the demo's music for a time in orders and rows" + found;
            return false;
        }
        return orderRow(text, *module, ms, problem, found);
    }
    std::string_view rest = text;
    // If the first word is not "bar", or no number follows it, this is empty and number() refuses
    // it below, so one message covers these cases.
    const std::string_view bar = word(rest) == "bar" ? word(rest) : std::string_view();
    double bars = 0;
    if (!number(bar, bars) || bars < 1 || bars != std::floor(bars)) {
        problem = "expected a bar counted from 1, as in \"bar 12\" or \"bar 12 beat 3\"" + found;
        return false;
    }
    // A bar without a beat means its first beat. Unlike the bar, a beat may have a fraction, as in
    // "bar 12 beat 2.5".
    double beats = 1;
    if (const std::string_view next = word(rest); !next.empty()) {
        const std::string_view beat = next == "beat" ? word(rest) : std::string_view();
        if (!number(beat, beats) || !word(rest).empty()) {
            problem = "expected \"bar N beat B\", a beat counted from 1" + found;
            return false;
        }
        // The upper end is open: with 4 beats a bar, 4.99 still lies in the bar, while 5 would be
        // the next bar's first beat.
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
        // With 16 rows a bar and 4 a beat, "bar 2 beat 3" is row 16 + 8 = 24 of the sequence. A
        // fractional beat may fall between two rows, which sequenceRow interpolates.
        const double row = (bars - 1) * module->rowsPerBar + (beats - 1) * module->rowsPerBeat;
        if (!sequenceRow(row, *module, ms)) {
            problem = "expected a bar within the module's song" + found;
            return false;
        }
        return true;
    }
    // At 120 bpm, 4 beats a bar and a first beat at 0, "bar 12 beat 3" is 44 + 2 = 46 beats of 500
    // ms, so 23000 ms.
    ms = tempo.firstBeatMs + ((bars - 1) * tempo.beatsPerBar + (beats - 1)) * 60000.0 / tempo.bpm;
    if (ms > kMostMs) {
        problem = "expected a time within the demo's clock (up to 2147483.647s)" + found;
        return false;
    }
    return true;
}

namespace {
// A row's time read back from milliseconds differs from its own by rounding alone.
constexpr double kSameMs = 1e-6;
}  // namespace

MusicalGrid::MusicalGrid(const MusicalTempo& tempo) : bpm_(tempo.bpm), firstBeatMs_(tempo.firstBeatMs) {
    // The rows are kept even when bpm counts the bars, because positionAt finds the order and row
    // from them.
    if (const ModuleRowTimes* module = tempo.module ? tempo.module() : nullptr) {
        for (size_t order = 0; order < module->seconds.size(); ++order)
            for (size_t row = 0; row < module->seconds[order].size(); ++row)
                rows_.push_back({module->seconds[order][row] * 1000, static_cast<int32_t>(order), static_cast<int32_t>(row)});
        // rowsPerBeat_ is set only when the module has to count the beats; beatsAt and msOfBeats
        // take a value above 0 as the sign for that. The comparison of bar and beat keeps
        // beatsPerBar_ at 1 or more.
        if (!(bpm_ > 0) && module->rowsPerBeat > 0 && module->rowsPerBar >= module->rowsPerBeat && !rows_.empty()) {
            rowsPerBeat_ = module->rowsPerBeat;
            beatsPerBar_ = module->rowsPerBar / module->rowsPerBeat;
        }
    }
    // At least 1, since positionAt divides by it.
    if (bpm_ > 0) beatsPerBar_ = std::max(tempo.beatsPerBar, 1);
}

// Beats from the first one, counted from 0. With bpm a time before the first beat gives a negative
// count; with a module a time outside the rows gives nullopt.
std::optional<double> MusicalGrid::beatsAt(double ms) const {
    if (bpm_ > 0) {
        const double beats = (ms - firstBeatMs_) * bpm_ / 60000.0;
        return beats < 0 && beats > -1e-9 ? 0 : beats;  // a beat's own time read back may land a hair before it
    }
    if (rowsPerBeat_ <= 0) return std::nullopt;
    // Rows counted along the sequence, as ParseMusicalTime counts them, a fraction between two;
    // the last row lasts as long as the one before it.
    for (size_t i = 0; i < rows_.size(); ++i) {
        const double step = i + 1 < rows_.size() ? rows_[i + 1].ms - rows_[i].ms : i > 0 ? rows_[i].ms - rows_[i - 1].ms : 0;
        // A row holds the time from its start up to the next row's start, both ends shifted by
        // kSameMs, so a time a hair before a row belongs to that row and not to the previous one.
        // When the next row is not later, as after a jump back, the row matches only its own time.
        const bool within = ms + kSameMs >= rows_[i].ms &&
                            (ms < rows_[i].ms + step - kSameMs || (step <= 0 && ms <= rows_[i].ms + kSameMs));
        if (!within) continue;
        const double fraction = step > 0 ? std::max(0.0, (ms - rows_[i].ms) / step) : 0;
        // Halfway through row 6 with 4 rows a beat is 6.5 / 4 = 1.625 beats.
        return (static_cast<double>(i) + fraction) / rowsPerBeat_;
    }
    return std::nullopt;
}

// The inverse of beatsAt, with the same choice between bpm and rows and the same length for the
// last row.
std::optional<double> MusicalGrid::msOfBeats(double beats) const {
    if (bpm_ > 0) return firstBeatMs_ + beats * 60000.0 / bpm_;
    if (rowsPerBeat_ <= 0 || beats < 0) return std::nullopt;
    const double index = beats * rowsPerBeat_;
    // The tolerance, here in rows, lets an index of 7.9999999999 count as row 8. The fraction then
    // comes out slightly negative, which is why it is held at 0 below.
    const double first = std::floor(index + kSameMs);
    if (first >= static_cast<double>(rows_.size())) return std::nullopt;
    const size_t at = static_cast<size_t>(first);
    const double step = at + 1 < rows_.size() ? rows_[at + 1].ms - rows_[at].ms : at > 0 ? rows_[at].ms - rows_[at - 1].ms : 0;
    return rows_[at].ms + std::max(0.0, index - first) * step;
}

MusicalPosition MusicalGrid::positionAt(double ms) const {
    MusicalPosition at;
    // The row reached last at or before the time; jumps in the song may leave the sequence out
    // of time order, so every row is looked at.
    double best = -1;
    for (const Row& row : rows_)
        if (row.ms <= ms + kSameMs && row.ms > best) {
            // The strict comparison above keeps the first of several rows that share a time.
            best = row.ms;
            at.order = row.order;
            at.row = row.row;
        }
    const std::optional<double> beats = beatsAt(ms);
    // The order and row found above are still returned when the time has no bar.
    if (!beats || *beats < 0) return at;
    at.beatsPerBar = beatsPerBar_;
    // With 4 beats a bar, 46 beats give floor(46 / 4) = 11, so bar 12, and 46 - 44 + 1 = beat 3.
    const double bar = std::floor(*beats / beatsPerBar_);
    at.bar = static_cast<int32_t>(bar) + 1;
    at.beat = *beats - bar * beatsPerBar_ + 1;
    return at;
}

// Builds a new grid, and so copies all the module's rows, on each call; for many times, keep one
// MusicalGrid and ask it instead.
MusicalPosition MusicalPositionAt(double ms, const MusicalTempo& tempo) { return MusicalGrid(tempo).positionAt(ms); }

std::string BarsAndBeatsText(double ms, const MusicalTempo& tempo, int decimals) {
    return BarsAndBeatsText(MusicalPositionAt(ms, tempo), decimals);
}

std::string BarsAndBeatsText(const MusicalPosition& at, int decimals) {
    if (at.bar < 1) return "";
    decimals = std::clamp(decimals, 0, 9);
    // Rounded in whole units of the last decimal, so that a beat rounding up to the bar's end
    // carries into the next bar.
    const int64_t scale = static_cast<int64_t>(std::llround(std::pow(10.0, decimals)));
    // With 2 decimals and 4 beats a bar, beat 4.996 becomes 400 units, which is the whole bar, so
    // "bar 12" turns into "bar 13 beat 1" and not "bar 12 beat 5".
    int64_t units = std::llround((at.beat - 1) * static_cast<double>(scale));
    int64_t bar = at.bar;
    const int64_t barUnits = static_cast<int64_t>(at.beatsPerBar) * scale;
    if (units >= barUnits) {
        units -= barUnits;
        ++bar;
    }
    std::string text = "bar " + std::to_string(bar) + " beat " + std::to_string(units / scale + 1);
    if (const int64_t fraction = units % scale; fraction != 0) {
        std::string digits = std::to_string(fraction);
        // Puts back the zeros that the number lost: 205 units at 2 decimals leave a fraction of 5,
        // padded to "05", so the text is "beat 3.05". Zeros at the end are dropped next, and that
        // loop stops because the fraction is not 0.
        digits.insert(0, static_cast<size_t>(decimals) - digits.size(), '0');
        while (digits.back() == '0') digits.pop_back();
        text += "." + digits;
    }
    return text;
}

std::string OrderAndRowText(double ms, const MusicalTempo& tempo) { return OrderAndRowText(MusicalPositionAt(ms, tempo)); }

std::string OrderAndRowText(const MusicalPosition& at) {
    // A negative order stands for no row reached, and gives an empty text.
    if (at.order < 0) return "";
    return "order " + std::to_string(at.order) + " row " + std::to_string(at.row);
}
