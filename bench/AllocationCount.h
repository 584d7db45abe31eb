// Counting every block the program takes from the C heap (objects and arrays all come through malloc),
// for benchmarks that report allocations per frame. Include it in one file of a benchmark executable.
// Sanitizer builds keep their own allocator.
#pragma once
#include <atomic>
#include <cstdint>
#include <cstdlib>

namespace korvane::bench {
inline std::atomic<int64_t> g_allocations{0};
inline int64_t allocationsSoFar() { return g_allocations.load(std::memory_order_relaxed); }
}  // namespace korvane::bench

#if !defined(__SANITIZE_ADDRESS__) && !defined(__SANITIZE_THREAD__)
extern "C" void* __libc_malloc(size_t size);
extern "C" void* malloc(size_t size) {
    korvane::bench::g_allocations.fetch_add(1, std::memory_order_relaxed);
    return __libc_malloc(size);
}
#endif
