#pragma once
// Counts every heap allocation of the program: include in exactly one source file of a
// benchmark program; it replaces the global operator new / delete.
//
//   perFrame += bench::AllocationsDuring([&] { eng.Frame(1.0 / 60.0); });
//
// To find where they come from, a benchmark calls bench::TraceAllocationsFromEnv() as
// its measured frames begin: with KESTREL_BENCH_TRACE_ALLOCS=N in the environment the
// next N allocations made inside AllocationsDuring print their call stacks to standard
// error (symbolise the addresses with addr2line -f -C -e <program>); the benchmark's own
// bookkeeping between frames is left out.
#include <execinfo.h>
#include <unistd.h>

#include <atomic>
#include <cstdlib>
#include <new>

namespace bench {

inline std::atomic<long long> g_allocations{0};
inline std::atomic<int> g_traceLeft{0};
inline thread_local bool g_tracing = false;
inline thread_local bool g_measuring = false;

inline long long Allocations() { return g_allocations.load(std::memory_order_relaxed); }

template <class F>
long long AllocationsDuring(F&& measured) {
    const long long before = Allocations();
    g_measuring = true;
    measured();
    g_measuring = false;
    return Allocations() - before;
}

inline void TraceAllocationsFromEnv() {
    if (const char* n = std::getenv("KESTREL_BENCH_TRACE_ALLOCS")) g_traceLeft = std::atoi(n);
}

inline void CountAllocation() {
    g_allocations.fetch_add(1, std::memory_order_relaxed);
    if (!g_measuring || g_tracing || g_traceLeft.load(std::memory_order_relaxed) <= 0) return;
    g_tracing = true;
    --g_traceLeft;
    void* frames[24];
    const int n = backtrace(frames, 24);
    static constexpr char kSeparator[] = "---- allocation\n";
    if (write(2, kSeparator, sizeof kSeparator - 1) > 0) backtrace_symbols_fd(frames, n, 2);
    g_tracing = false;
}

}  // namespace bench

void* operator new(std::size_t size) {
    bench::CountAllocation();
    if (void* p = std::malloc(size ? size : 1)) return p;
    throw std::bad_alloc();
}
void* operator new[](std::size_t size) { return ::operator new(size); }
void* operator new(std::size_t size, const std::nothrow_t&) noexcept {
    bench::CountAllocation();
    return std::malloc(size ? size : 1);
}
void* operator new[](std::size_t size, const std::nothrow_t& tag) noexcept { return ::operator new(size, tag); }
// g++ pairs new expressions with the built-in allocator and flags free() here, not
// seeing that operator new above hands out malloc'd memory.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"
void operator delete(void* p) noexcept { std::free(p); }
void operator delete[](void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t) noexcept { std::free(p); }
#pragma GCC diagnostic pop
