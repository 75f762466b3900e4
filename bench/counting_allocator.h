// counting_allocator.h: what the benchmark binary's heap is doing.
//
// The binary replaces the global operator new and delete (counting_allocator.cpp), so every
// allocation made through them, by the player's code or the benchmarks', is counted:
//
//     const HeapCounts before = CurrentHeapCounts();
//     ResetHeapPeak();                    // the peak starts again from what is live now
//     work();
//     const HeapCounts after = CurrentHeapCounts();
//     after.allocations - before.allocations;  // operator new calls made by work()
//     after.peakBytes - before.liveBytes;      // the most work() held at any one moment
//
// Bytes are the usable sizes malloc gave out, so a string's slack counts as held. Memory that C
// libraries take with malloc directly is not seen. The counts are the calling thread's own
// (plain thread-local additions, so that counting costs a loader of millions of small strings
// little); every benchmark measures work done on its own thread.
#pragma once

#include <cstdint>

struct HeapCounts {
    uint64_t allocations = 0;  // operator new calls so far
    int64_t liveBytes = 0;     // held now
    int64_t peakBytes = 0;     // the most held since the last ResetHeapPeak
};

HeapCounts CurrentHeapCounts();
void ResetHeapPeak();

// Counting costs a little on every allocation, which a benchmark timing millions of them should
// not pay. While this object lives, the thread's allocations are not counted; whatever is made
// in its lifetime must also be freed in it, or the live bytes would be wrong afterwards.
class HeapCountingPause {
public:
    HeapCountingPause();
    ~HeapCountingPause();
    HeapCountingPause(const HeapCountingPause&) = delete;
    HeapCountingPause& operator=(const HeapCountingPause&) = delete;
};
