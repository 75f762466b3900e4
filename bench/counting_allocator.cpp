// The global allocation functions of the benchmark binary, counting as they go, per thread.
#include "bench/counting_allocator.h"

#include <cstdlib>
#include <malloc.h>
#include <new>

namespace {
// Plain numbers with constant initial values, so the first use in a thread allocates nothing; that
// matters because operator new itself uses them. A block freed by another thread is subtracted
// from that thread's count, which can therefore go below zero.
thread_local HeapCounts t_counts;
thread_local bool t_paused = false;

void noteAllocated(void* p) {
    if (t_paused) return;
    ++t_counts.allocations;
    // The usable size, not the requested one, because release can ask malloc for the same figure
    // again and the two cancel out.
    t_counts.liveBytes += static_cast<int64_t>(malloc_usable_size(p));
    if (t_counts.liveBytes > t_counts.peakBytes) t_counts.peakBytes = t_counts.liveBytes;
}

void* allocate(std::size_t size) {
    // operator new must return a real pointer even for size 0, while malloc(0) may return null,
    // which would look like a failure here.
    void* p = std::malloc(size ? size : 1);
    if (!p) throw std::bad_alloc();
    noteAllocated(p);
    return p;
}

void* allocateAligned(std::size_t size, std::align_val_t alignment) {
    const auto align = static_cast<std::size_t>(alignment);
    // The size is rounded up to a multiple of the alignment, as aligned_alloc expects: 100 bytes
    // at 64 become 128.
    void* p = std::aligned_alloc(align, (size + align - 1) / align * align);
    if (!p) throw std::bad_alloc();
    noteAllocated(p);
    return p;
}

// Serves every form of delete, since blocks from malloc and aligned_alloc both go back through
// free. The size has to be read before the block is freed.
void release(void* p) noexcept {
    if (!p) return;
    if (!t_paused) t_counts.liveBytes -= static_cast<int64_t>(malloc_usable_size(p));
    std::free(p);
}
}  // namespace

HeapCounts CurrentHeapCounts() { return t_counts; }

// The peak restarts at the live bytes, not at zero, as it can never be lower than what is held.
void ResetHeapPeak() { t_counts.peakBytes = t_counts.liveBytes; }

// A flag and not a depth: the first pause to end on a thread resumes counting, so pauses should
// not be nested.
HeapCountingPause::HeapCountingPause() { t_paused = true; }
HeapCountingPause::~HeapCountingPause() { t_paused = false; }

void* operator new(std::size_t size) { return allocate(size); }
void* operator new[](std::size_t size) { return allocate(size); }
// The nothrow form reports failure as null, so the exception from allocate must stop here.
void* operator new(std::size_t size, const std::nothrow_t&) noexcept {
    try {
        return allocate(size);
    } catch (...) {
        return nullptr;
    }
}
void* operator new[](std::size_t size, const std::nothrow_t& tag) noexcept { return operator new(size, tag); }
void* operator new(std::size_t size, std::align_val_t alignment) { return allocateAligned(size, alignment); }
void* operator new[](std::size_t size, std::align_val_t alignment) { return allocateAligned(size, alignment); }

void operator delete(void* p) noexcept { release(p); }
void operator delete[](void* p) noexcept { release(p); }
void operator delete(void* p, std::size_t) noexcept { release(p); }
void operator delete[](void* p, std::size_t) noexcept { release(p); }
void operator delete(void* p, const std::nothrow_t&) noexcept { release(p); }
void operator delete[](void* p, const std::nothrow_t&) noexcept { release(p); }
void operator delete(void* p, std::align_val_t) noexcept { release(p); }
void operator delete[](void* p, std::align_val_t) noexcept { release(p); }
void operator delete(void* p, std::size_t, std::align_val_t) noexcept { release(p); }
void operator delete[](void* p, std::size_t, std::align_val_t) noexcept { release(p); }
