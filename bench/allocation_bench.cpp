// Heap allocations per frame once the first frame has run, counted by the binary's own
// operator new (counting_allocator.cpp), on the dispatch benchmark's demo.
#include <benchmark/benchmark.h>

#include "bench/counting_allocator.h"
#include "bench/dispatch_demo.h"
#include "bench/summary.h"

namespace {
void BM_FrameAllocations(benchmark::State& state) {
    DispatchDemo d;
    const uint64_t beforeFirst = CurrentHeapCounts().allocations;
    d.demo.PlayFrame();
    const uint64_t before = CurrentHeapCounts().allocations;
    for (auto _ : state) benchmark::DoNotOptimize(d.demo.PlayFrame());
    const uint64_t after = CurrentHeapCounts().allocations;
    state.counters["first_frame_allocs"] = static_cast<double>(before - beforeFirst);
    state.counters["allocs_per_frame"] = static_cast<double>(after - before) / static_cast<double>(state.iterations());
}
BENCHMARK(BM_FrameAllocations)->Unit(benchmark::kMicrosecond);

const bool figures = AddFigures({
    {"BM_FrameAllocations", "first_frame_allocs", "allocations: heap allocations in the first frame"},
    {"BM_FrameAllocations", "allocs_per_frame", "allocations: heap allocations per later frame", Goal::AtMost, 0},
});
}  // namespace
