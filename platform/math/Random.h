// The engine's random generator: one seeded stream for the whole process,
// so that a headless run with the same seed makes the same choices.
#pragma once

#include <cstdint>
#include <random>

namespace engine {

class Random {
public:
    static void seed(std::uint64_t value);
    // Uniform integer in [minInclusive, maxExclusive); minInclusive when the range is empty.
    static int range(int minInclusive, int maxExclusive);
    // Uniform float in [minInclusive, maxInclusive].
    static float range(float minInclusive, float maxInclusive);
    static float value01();

private:
    static std::mt19937_64& generator();
};

}  // namespace engine
