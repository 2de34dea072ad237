// Counting replacement of the global allocation functions, for the programs that check that a
// steady frame allocates nothing (benchmarks and the engine's allocation test). Allocation
// itself is plain malloc/free; every form of operator new that can reach the heap is counted.
//
// The functions below are definitions: include this header in exactly ONE source file of a
// program, and in no program that already replaces operator new.
#pragma once

#include <atomic>   // std::atomic
#include <cstddef>  // std::size_t
#include <cstdlib>  // std::malloc, std::free
#include <new>      // std::bad_alloc, std::nothrow_t

namespace allocation_counter {
/// Heap allocations made through operator new since the program started.
inline std::atomic<long> count{0};

inline void* allocate(std::size_t size) {
    ++count;
    return std::malloc(size ? size : 1);
}
}  // namespace allocation_counter

// Every form is replaced, not only the plain one: a form left to the library (or to a
// sanitizer's allocator) would hand out memory that the replaced delete then frees with free().
// The pairs are malloc/free on purpose; GCC cannot see that they match.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"
void* operator new(std::size_t size) {
    if (void* p = allocation_counter::allocate(size)) return p;
    throw std::bad_alloc();
}
void* operator new[](std::size_t size) {
    if (void* p = allocation_counter::allocate(size)) return p;
    throw std::bad_alloc();
}
void* operator new(std::size_t size, const std::nothrow_t&) noexcept { return allocation_counter::allocate(size); }
void* operator new[](std::size_t size, const std::nothrow_t&) noexcept { return allocation_counter::allocate(size); }
void operator delete(void* p) noexcept { std::free(p); }
void operator delete[](void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t) noexcept { std::free(p); }
void operator delete(void* p, const std::nothrow_t&) noexcept { std::free(p); }
void operator delete[](void* p, const std::nothrow_t&) noexcept { std::free(p); }
#pragma GCC diagnostic pop
