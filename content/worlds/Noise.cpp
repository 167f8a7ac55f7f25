/*
 * Hashes integer grid points into repeatable heights and blends them into smooth noise, from which
 * the layered and ridged forms are built. Sampling noise changes no state, so its order does not
 * matter. The dice do carry a state: each draw moves it on, so adding or dropping one shifts the
 * draws after it.
 */
#include "content/worlds/Noise.h"

#include <cmath>

namespace content::worlds {

namespace {

std::uint32_t mix(std::uint32_t h) {
    h ^= h >> 16;
    h *= 0x85EBCA6Bu;
    h ^= h >> 13;
    h *= 0xC2B2AE35u;
    h ^= h >> 16;
    return h;
}

// Quintic fade: continuous slope and curvature across lattice cells.
float fade(float t) { return t * t * t * (t * (t * 6.0f - 15.0f) + 10.0f); }

}  // namespace

float Noise::lattice(int ix, int iz, std::uint32_t seed) const {
    std::uint32_t h = seed * 0x9E3779B9u;
    h = mix(h ^ (static_cast<std::uint32_t>(ix) * 0x27D4EB2Fu));
    h = mix(h ^ (static_cast<std::uint32_t>(iz) * 0x165667B1u));
    // The low 24 bits fit a float exactly: 0 gives -1 and 0xFFFFFF gives 1.
    return static_cast<float>(h & 0xFFFFFFu) / static_cast<float>(0xFFFFFFu) * 2.0f - 1.0f;
}

float Noise::valueWithSeed(float x, float z, std::uint32_t seed) const {
    // Floor, not truncation, keeps cells even across zero: x = -0.25 lies in cell -1, 0.75 of the
    // way along.
    const float fx = std::floor(x), fz = std::floor(z);
    const int ix = static_cast<int>(fx), iz = static_cast<int>(fz);
    const float tx = fade(x - fx), tz = fade(z - fz);
    const float a = lattice(ix, iz, seed), b = lattice(ix + 1, iz, seed);
    const float c = lattice(ix, iz + 1, seed), d = lattice(ix + 1, iz + 1, seed);
    const float top = a + (b - a) * tx, bottom = c + (d - c) * tx;
    return top + (bottom - top) * tz;
}

float Noise::value(float x, float z) const { return valueWithSeed(x, z, m_seed); }

float Noise::fbm(float x, float z, int octaves) const {
    float sum = 0.0f, amplitude = 1.0f, norm = 0.0f, frequency = 1.0f;
    for (int o = 0; o < octaves; ++o) {
        // Each octave has its own lattice, so the octaves do not line up.
        sum += amplitude * valueWithSeed(x * frequency, z * frequency, m_seed + static_cast<std::uint32_t>(o) * 7919u);
        norm += amplitude;
        amplitude *= 0.5f;
        frequency *= 2.0f;
    }
    // Dividing by the summed weights keeps the range: three octaves weigh 1 + 0.5 + 0.25 = 1.75.
    // No octaves give 0.
    return norm > 0.0f ? sum / norm : 0.0f;
}

float Noise::ridged(float x, float z, int octaves) const {
    const float n = fbm(x, z, octaves);
    // The crest is where n crosses 0; n = 0.25 gives 0.6 squared, 0.36, and from 0.625 either way
    // the result is 0.
    const float r = 1.0f - std::fabs(n) * 1.6f;
    return r < 0.0f ? 0.0f : r * r;
}

std::uint64_t Dice::next() {
    std::uint64_t z = (m_state += 0x9E3779B97F4A7C15ull);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return z ^ (z >> 31);
}

float Dice::uniform(float lo, float hi) {
    const float unit = static_cast<float>(next() >> 40) / static_cast<float>(1ull << 24);  // [0, 1)
    return lo + (hi - lo) * unit;
}

int Dice::range(int lo, int hiExclusive) {
    // An empty range makes no draw, and leaving here keeps the span below from being zero.
    if (hiExclusive <= lo) return lo;
    const auto span = static_cast<std::uint64_t>(static_cast<std::int64_t>(hiExclusive) - lo);
    return lo + static_cast<int>(next() % span);
}

}  // namespace content::worlds
