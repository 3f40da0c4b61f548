#pragma once
// Memory for large pixel buffers: a frame, a kept copy of a big picture. Those of a huge
// page or more start on a huge-page boundary and ask the system to back them with huge
// pages where it can, so painting a large frame (a 2x window's is 12 MB, its kept copies
// as much again) does not keep missing the processor's cache of page addresses, which
// covers far less than that in 4 KB pages. Smaller buffers get plain memory.
#include <cstddef>
#include <new>

namespace engine {

void* allocateLargeBuffer(size_t bytes);
void freeLargeBuffer(void* pointer, size_t bytes);

/// For std::vector of pixels.
template <typename T>
struct LargeBufferAllocator {
    using value_type = T;
    LargeBufferAllocator() = default;
    template <typename U>
    LargeBufferAllocator(const LargeBufferAllocator<U>&) {}
    T* allocate(size_t n) { return static_cast<T*>(allocateLargeBuffer(n * sizeof(T))); }
    void deallocate(T* p, size_t n) { freeLargeBuffer(p, n * sizeof(T)); }
    template <typename U>
    bool operator==(const LargeBufferAllocator<U>&) const { return true; }
};

}  // namespace engine
