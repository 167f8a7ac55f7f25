#include "platform/math/Random.h"

namespace engine {

std::mt19937_64& Random::generator() {
    static std::mt19937_64 gen{0};
    return gen;
}

void Random::seed(std::uint64_t value) { generator().seed(value); }

int Random::range(int minInclusive, int maxExclusive) {
    if (maxExclusive <= minInclusive) return minInclusive;
    // Computed by hand rather than with std::uniform_int_distribution, whose
    // results differ between standard libraries; runs must replay anywhere.
    const std::uint64_t span = static_cast<std::uint64_t>(maxExclusive - minInclusive);
    return minInclusive + static_cast<int>(generator()() % span);
}

float Random::value01() {
    return static_cast<float>((generator()() >> 40) * (1.0 / 16777216.0));
}

float Random::range(float minInclusive, float maxInclusive) {
    return minInclusive + (maxInclusive - minInclusive) * value01();
}

}  // namespace engine
