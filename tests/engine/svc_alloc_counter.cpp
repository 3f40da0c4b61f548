/*
 * Replaces the global operator new and delete with malloc and free and counts each request in one
 * relaxed atomic. Callers read the count before and after a stretch of code and compare. A probe
 * allocation tells whether this replacement is the one linked in.
 */
#include "svc_alloc_counter.h"

#include <atomic>
#include <cstdlib>
#include <new>

namespace {
std::atomic<size_t> g_allocations{0};
}

__attribute__((weak)) void* operator new(std::size_t size) {
    g_allocations.fetch_add(1, std::memory_order_relaxed);
    // malloc(0) may return null, which would pass for exhausted memory, so a zero size asks for
    // one byte.
    if (void* p = std::malloc(size ? size : 1)) return p;
    throw std::bad_alloc();
}
__attribute__((weak)) void operator delete(void* p) noexcept { std::free(p); }
__attribute__((weak)) void operator delete(void* p, std::size_t) noexcept { std::free(p); }

namespace svc {

size_t allocationCount() { return g_allocations.load(std::memory_order_relaxed); }

bool allocationCounterActive() {
    const size_t before = allocationCount();
    // Through a volatile pointer, so the compiler cannot drop the allocation.
    void* (*volatile allocate)(std::size_t) = &::operator new;
    void (*volatile release)(void*) noexcept = &::operator delete;
    release(allocate(16));
    return allocationCount() > before;
}

}  // namespace svc
