// random.hpp: the engine's shared random source for game picks that need not repeat. Seeded
// from the device at start-up; bots and tests may seed it to replay a run.
#pragma once

#include <cstdint>

namespace engine {

class Random {
  public:
    // Uniform in [minInclusive, maxExclusive); minInclusive when the range is empty.
    static int Range(int minInclusive, int maxExclusive);
    // Uniform in [0, 1).
    static float Value();
    static void Seed(std::uint32_t seed);
};

}  // namespace engine
