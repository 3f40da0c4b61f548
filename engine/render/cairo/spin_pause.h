#pragma once
// A short pause for a thread waiting on another thread's work that takes well under a
// wake-up's time: it spins without hogging the core's shared resources.
#include <thread>
#if defined(__x86_64__) || defined(__i386__)
#include <immintrin.h>
#endif

namespace engine {

inline void spinPause() {
#if defined(__x86_64__) || defined(__i386__)
    _mm_pause();
#else
    std::this_thread::yield();
#endif
}

}  // namespace engine
