/*
 * Keeps two independent generators: the process-wide C one, and a Mersenne Twister seeded from the
 * random device when first used, before seed32 can replace its state.
 */
#include "engine/util/random.h"

#include <cstdlib>
#include <random>

namespace engine::random {
namespace {

std::mt19937& source32() {
    static std::mt19937 gen{std::random_device{}()};
    return gen;
}

}  // namespace

void seedC(unsigned seed) { std::srand(seed); }
int cRand() { return std::rand(); }
uint32_t random32() { return static_cast<uint32_t>(source32()()); }
void seed32(uint32_t seed) { source32().seed(seed); }

}  // namespace engine::random
