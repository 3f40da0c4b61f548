#include "engine/render/cairo/large_buffer.h"

#include <cstdlib>

#if defined(__linux__) && !defined(__EMSCRIPTEN__)
#include <sys/mman.h>
#define MMC_HUGE_PAGES 1
#endif

namespace engine {

#if MMC_HUGE_PAGES
namespace {

constexpr size_t kHugePage = size_t{2} << 20;

}  // namespace
#endif

void* allocateLargeBuffer(size_t bytes) {
#if MMC_HUGE_PAGES
    if (bytes >= kHugePage) {
        void* p = nullptr;
        if (posix_memalign(&p, kHugePage, bytes) != 0) throw std::bad_alloc();
        // Only a hint: where the system has no huge pages to give, the buffer is as any other.
        madvise(p, bytes, MADV_HUGEPAGE);
        return p;
    }
#endif
    return ::operator new(bytes);
}

void freeLargeBuffer(void* pointer, [[maybe_unused]] size_t bytes) {
#if MMC_HUGE_PAGES
    if (bytes >= kHugePage) return std::free(pointer);
#endif
    ::operator delete(pointer);
}

}  // namespace engine
