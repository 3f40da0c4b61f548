#pragma once
// The two random sources the game uses: the C library generator (seedable for
// tests, unseeded by default) and a 32-bit source.
#include <cstdint>

namespace engine::random {

/// Seeds the C library generator.
void seedC(unsigned seed);
/// One draw of the C library generator.
int cRand();
/// A 32-bit random number.
uint32_t random32();
void seed32(uint32_t seed);

}  // namespace engine::random
