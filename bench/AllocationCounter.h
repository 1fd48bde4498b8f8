#pragma once
// Counts every allocation through operator new on any thread, for the benchmarks that report allocations
// per frame. It replaces the global operators, so only one source file of a benchmark program includes it.
#include <atomic>
#include <cstdint>
#include <cstdlib>
#include <new>

namespace bench {

inline std::atomic<uint64_t> allocationCount{0};

/// Allocations so far in this process.
inline uint64_t Allocations() { return allocationCount.load(std::memory_order_relaxed); }

inline void* CountedAllocation(std::size_t size, std::size_t align) {
    allocationCount.fetch_add(1, std::memory_order_relaxed);
    if (size == 0) size = 1;
    void* p = align > alignof(std::max_align_t)
                  ? std::aligned_alloc(align, (size + align - 1) / align * align)
                  : std::malloc(size);
    if (!p) throw std::bad_alloc();
    return p;
}

} // namespace bench

void* operator new(std::size_t size) { return bench::CountedAllocation(size, 0); }
void* operator new[](std::size_t size) { return bench::CountedAllocation(size, 0); }
void* operator new(std::size_t size, std::align_val_t align) {
    return bench::CountedAllocation(size, static_cast<std::size_t>(align));
}
void* operator new[](std::size_t size, std::align_val_t align) {
    return bench::CountedAllocation(size, static_cast<std::size_t>(align));
}
void* operator new(std::size_t size, const std::nothrow_t&) noexcept {
    try {
        return bench::CountedAllocation(size, 0);
    } catch (...) {
        return nullptr;
    }
}
void* operator new[](std::size_t size, const std::nothrow_t&) noexcept {
    try {
        return bench::CountedAllocation(size, 0);
    } catch (...) {
        return nullptr;
    }
}
void operator delete(void* p) noexcept { std::free(p); }
void operator delete[](void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t) noexcept { std::free(p); }
void operator delete(void* p, std::align_val_t) noexcept { std::free(p); }
void operator delete[](void* p, std::align_val_t) noexcept { std::free(p); }
void operator delete(void* p, std::size_t, std::align_val_t) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t, std::align_val_t) noexcept { std::free(p); }
