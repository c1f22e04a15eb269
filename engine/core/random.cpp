// random.cpp: one process-wide generator behind Random.
#include "engine/core/random.hpp"

#include <random>

namespace engine {
namespace {
std::mt19937& Generator() {
    static std::mt19937 gen{std::random_device{}()};
    return gen;
}
}  // namespace

int Random::Range(int minInclusive, int maxExclusive) {
    if (maxExclusive <= minInclusive) return minInclusive;
    // The distribution includes its upper bound, hence the - 1: Range(0, 3) draws 0, 1 or 2.
    std::uniform_int_distribution<int> d(minInclusive, maxExclusive - 1);
    return d(Generator());
}

float Random::Value() {
    std::uniform_real_distribution<float> d(0.0f, 1.0f);
    float v = d(Generator());
    // Rounding to float can yield exactly 1.0f; returning 0 then keeps the result below 1.
    return v < 1.0f ? v : 0.0f;
}

void Random::Seed(std::uint32_t seed) {
    Generator().seed(seed);
}

}  // namespace engine
