// The benchmark binary: every benchmark of bench/, run in a scratch directory, then the table of
// figures against their goals. Google Benchmark's options apply (--benchmark_filter,
// --benchmark_repetitions, ...). The exit code is 0 even when a goal is missed: benchmarks
// measure, the table says how it went.
#include <benchmark/benchmark.h>

#include <iostream>

#include "bench/bench_support.h"
#include "bench/summary.h"

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    BenchWorkDir dir;  // generated demos, copied plug-ins and media live here, and go with it
    SummaryReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    reporter.PrintSummary(std::cout);
    benchmark::Shutdown();
    return 0;
}
