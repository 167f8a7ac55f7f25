// Seeded randomness for generating worlds: smooth 2D noise for landforms and
// a small dice generator for placing things. Both are pure functions of
// their seed, so a world comes out the same on every run and machine, and
// generating one never touches the engine's process-wide random stream
// (which the game's own choices draw from).
#pragma once

#include <cstdint>

namespace content::worlds {

class Noise {
public:
    explicit Noise(std::uint32_t seed) : m_seed(seed) {}

    // Smooth value noise in [-1, 1] with one feature per unit.
    float value(float x, float z) const;
    // Octaves of value noise, each twice as fine and half as strong; about [-1, 1].
    float fbm(float x, float z, int octaves) const;
    // Sharp crests (dunes, ridges): 1 on a crest, falling towards 0 between; [0, 1].
    float ridged(float x, float z, int octaves) const;

    std::uint32_t seed() const { return m_seed; }

private:
    float lattice(int ix, int iz, std::uint32_t seed) const;
    float valueWithSeed(float x, float z, std::uint32_t seed) const;
    std::uint32_t m_seed;
};

// Deterministic dice (splitmix64).
class Dice {
public:
    explicit Dice(std::uint64_t seed) : m_state(seed) {}
    std::uint64_t next();
    // Uniform in [lo, hi).
    float uniform(float lo, float hi);
    // Uniform integer in [lo, hiExclusive); lo when the range is empty.
    int range(int lo, int hiExclusive);
    bool chance(float probability) { return uniform(0.0f, 1.0f) < probability; }

private:
    std::uint64_t m_state;
};

}  // namespace content::worlds
