// summary.h: the table the benchmark binary closes with: chosen figures, each beside its goal.
//
// A benchmark file names the counters worth a line of the table, where it defines them:
//
//     static const bool figures = AddFigures({
//         {"BM_Dispatch", "ratio", "dispatch: PlayFrame / baseline", Goal::AtMost, 1.5},
//         {"BM_Dispatch", "frame_ns", "dispatch: PlayFrame ns per frame"},  // shown, no goal
//     });
//
// The table shows the median over the repetitions (or the one run without repetitions) of each
// counter, in the order the figures were added; a benchmark that did not run is left out.
#pragma once

#include <benchmark/benchmark.h>

#include <map>
#include <string>
#include <vector>

enum class Goal { None, AtMost, AtLeast };

struct Figure {
    std::string benchmark;  // the name as Google Benchmark prints it, without aggregate suffix
    std::string counter;
    std::string label;
    Goal goal = Goal::None;
    double limit = 0;
};

bool AddFigures(const std::vector<Figure>& figures);

// Prints Google Benchmark's usual table and keeps each benchmark's median counters for the
// closing table.
class SummaryReporter : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run>& runs) override;
    // The closing table; false when a goal was missed.
    bool PrintSummary(std::ostream& out) const;

private:
    std::map<std::string, benchmark::UserCounters> medians_;
};
