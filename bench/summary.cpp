/*
 * Collects figures registered during static initialisation, stores counters as benchmark runs are
 * reported, then joins the two by benchmark and counter name to print the closing table.
 * Registration and reporting must both come before PrintSummary, which reads what they left.
 */
#include "bench/summary.h"

#include <cstdio>
#include <ostream>

namespace {
// A function-local static is built on first use, so AddFigures works from another source file's
// static initialiser, whatever the initialisation order.
std::vector<Figure>& figures() {
    static std::vector<Figure> all;
    return all;
}

// Drops the repeats part of the name, so a figure's key matches with or without repetitions.
std::string nameWithoutAggregate(const benchmark::BenchmarkReporter::Run& run) {
    benchmark::BenchmarkName name = run.run_name;
    name.repetitions.clear();
    return name.str();
}

// Negative values also take the %.3g branch; zero prints as 0.00.
std::string formatted(double value) {
    char text[64];
    if (value != 0 && (value >= 1e6 || value < 0.01))
        std::snprintf(text, sizeof text, "%.3g", value);
    else if (value >= 100)
        std::snprintf(text, sizeof text, "%.0f", value);
    else
        std::snprintf(text, sizeof text, "%.2f", value);
    return text;
}
}  // namespace

// The result lets a namespace-scope constant make the call before main.
bool AddFigures(const std::vector<Figure>& more) {
    figures().insert(figures().end(), more.begin(), more.end());
    return true;
}

void SummaryReporter::ReportRuns(const std::vector<Run>& runs) {
    ConsoleReporter::ReportRuns(runs);
    for (const Run& run : runs) {
        if (run.error_occurred) continue;
        // With repetitions, individual runs are passed over and the median aggregate is stored
        // instead.
        const bool single = run.run_type == Run::RT_Iteration && run.repetitions <= 1;
        const bool median = run.run_type == Run::RT_Aggregate && run.aggregate_name == "median";
        if (single || median) medians_[nameWithoutAggregate(run)] = run.counters;
    }
}

bool SummaryReporter::PrintSummary(std::ostream& out) const {
    bool allMet = true;
    char row[256];
    std::snprintf(row, sizeof row, "\n%-58s %12s %10s  %s\n", "figure (median)", "measured", "goal", "");
    out << row << std::string(90, '-') << '\n';
    for (const Figure& f : figures()) {
        const auto bench = medians_.find(f.benchmark);
        if (bench == medians_.end()) continue;
        const auto counter = bench->second.find(f.counter);
        if (counter == bench->second.end()) continue;
        const double value = counter->second.value;
        std::string goal, verdict;
        if (f.goal != Goal::None) {
            // Compares unrounded values: 1.104 against at most 1.1 is MISSED, though both print as
            // 1.10.
            const bool met = f.goal == Goal::AtMost ? value <= f.limit : value >= f.limit;
            goal = (f.goal == Goal::AtMost ? "<= " : ">= ") + formatted(f.limit);
            verdict = met ? "met" : "MISSED";
            allMet = allMet && met;
        }
        std::snprintf(row, sizeof row, "%-58s %12s %10s  %s\n", f.label.c_str(), formatted(value).c_str(),
                      goal.c_str(), verdict.c_str());
        out << row;
    }
    return allMet;
}
