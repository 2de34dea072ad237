// Counting replacement of the C allocation functions (malloc, calloc, realloc and the aligned
// forms), for the programs that check that a steady frame allocates nothing (benchmarks and the
// allocation tests). Counting at malloc level sees everything that reaches the heap: operator
// new (which calls malloc), the C library, SDL and its renderer. Allocation itself is glibc's.
//
// The functions below are definitions: include this header in exactly ONE source file of a
// program, and in no program that replaces malloc otherwise (or runs under a sanitizer). Other
// files of the same program that read the counters define TW_ALLOCATION_COUNTER_READ_ONLY first.
#pragma once

#include <execinfo.h>  // backtrace, backtrace_symbols_fd
#include <malloc.h>    // memalign (declared, replaced below)
#include <stdlib.h>    // malloc, calloc, realloc, free, aligned_alloc, posix_memalign (the same)
#include <unistd.h>    // write

#include <atomic>   // std::atomic
#include <cstddef>  // std::size_t

// Under AddressSanitizer (make asan, make fuzz) the sanitizer owns malloc: nothing is replaced
// and nothing is counted; the allocation tests skip themselves (kCounting is false).
#if defined(__SANITIZE_ADDRESS__)
#define TW_ALLOCATION_COUNTING 0
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define TW_ALLOCATION_COUNTING 0
#endif
#endif
#ifndef TW_ALLOCATION_COUNTING
#define TW_ALLOCATION_COUNTING 1
#endif

extern "C" {
void* __libc_malloc(std::size_t size);
void* __libc_calloc(std::size_t count, std::size_t size);
void* __libc_realloc(void* p, std::size_t size);
void* __libc_memalign(std::size_t alignment, std::size_t size);
void __libc_free(void* p);
}

namespace allocation_counter {
/// Whether allocations are counted in this build (false under AddressSanitizer).
inline constexpr bool kCounting = TW_ALLOCATION_COUNTING;
/// Heap allocations since the program started, by every thread.
inline std::atomic<long> count{0};
/// Heap allocations made by the calling thread (a frame's own, without SDL's audio thread).
inline thread_local long threadCount = 0;
/// The largest single allocation since the program started or the caller last reset it, bytes.
inline std::atomic<std::size_t> largest{0};

namespace detail {
inline std::atomic<bool> armed{false};
inline void* firstStack[48];
inline int firstDepth = 0;
inline std::size_t firstSize = 0;
inline thread_local bool inside = false;
}  // namespace detail

inline void note(std::size_t size) {
    ++count;
    ++threadCount;
    if (size > largest.load(std::memory_order_relaxed)) largest.store(size, std::memory_order_relaxed);
    if (detail::inside || !detail::armed.load(std::memory_order_relaxed)) return;
    if (!detail::armed.exchange(false)) return;
    detail::inside = true;
    detail::firstSize = size;
    detail::firstDepth = backtrace(detail::firstStack, 48);
    detail::inside = false;
}

/// Keeps the call stack of the next allocation (of any thread) for printFirstAllocation().
inline void armFirstAllocation() {
    void* warm[2];
    backtrace(warm, 2);  // the unwinder loads itself (and allocates) on its first use
    detail::firstDepth = 0;
    detail::armed = true;
}
inline void disarm() { detail::armed = false; }
/// Whether an allocation was caught since armFirstAllocation().
inline bool caughtAllocation() { return detail::firstDepth > 0; }
/// Writes the size and the call stack of the caught allocation to standard error.
inline void printFirstAllocation() {
    if (detail::firstDepth == 0) return;
    static const char header[] = "first allocation in a steady frame, call stack:\n";
    (void)!write(2, header, sizeof header - 1);
    backtrace_symbols_fd(detail::firstStack, detail::firstDepth, 2);
}
}  // namespace allocation_counter

#if TW_ALLOCATION_COUNTING && !defined(TW_ALLOCATION_COUNTER_READ_ONLY)
extern "C" {
void* malloc(std::size_t size) noexcept {
    allocation_counter::note(size);
    return __libc_malloc(size);
}
void* calloc(std::size_t count, std::size_t size) noexcept {
    allocation_counter::note(count * size);
    return __libc_calloc(count, size);
}
void* realloc(void* p, std::size_t size) noexcept {
    if (size) allocation_counter::note(size);
    return __libc_realloc(p, size);
}
void free(void* p) noexcept { __libc_free(p); }
void* memalign(std::size_t alignment, std::size_t size) noexcept {
    allocation_counter::note(size);
    return __libc_memalign(alignment, size);
}
void* aligned_alloc(std::size_t alignment, std::size_t size) noexcept {
    allocation_counter::note(size);
    return __libc_memalign(alignment, size);
}
int posix_memalign(void** out, std::size_t alignment, std::size_t size) noexcept {
    allocation_counter::note(size);
    void* p = __libc_memalign(alignment, size);
    if (!p) return 12;  // ENOMEM
    *out = p;
    return 0;
}
}
#endif  // TW_ALLOCATION_COUNTING
