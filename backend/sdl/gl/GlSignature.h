// A digest of everything that decides what a frame looks like, so that the
// window can leave a frame undrawn (and unswapped) when it would show the
// same picture as the one on screen. Each pass adds what it reads; values go
// in as their bytes, in order, so equal digests mean equal inputs (up to a
// 64-bit collision).
//
// Poses (the camera's view, each surface's model matrix) go in rounded to
// kPoseStep: a body at rest is never quite still in the physics, and creeps
// by far less than a hundredth of a pixel a frame; those frames look the same.
// The picture drawn is always from the exact pose, so what is on screen is
// never more than one step (a fraction of a pixel) behind.
#pragma once

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <type_traits>

#include <glm/gtc/type_ptr.hpp>

#include "platform/math/Types.h"

namespace backend::gl {

class FrameSignature {
public:
    void bytes(const void* data, std::size_t size) {
        const auto* p = static_cast<const unsigned char*>(data);
        std::size_t i = 0;
        for (; i + 8 <= size; i += 8) {
            std::uint64_t w;
            std::memcpy(&w, p + i, 8);
            mix(w);
        }
        if (i < size) {
            std::uint64_t w = 0;
            std::memcpy(&w, p + i, size - i);
            mix(w ^ (static_cast<std::uint64_t>(size - i) << 56));
        }
        mix(static_cast<std::uint64_t>(size));
    }
    // A value without padding bytes (numbers, glm vectors and matrices, packed
    // vertices): padding could differ between equal values.
    template <class T>
    void add(const T& value) {
        static_assert(std::is_trivially_copyable_v<T>);
        bytes(&value, sizeof value);
    }
    // A pose matrix, each entry rounded to kPoseStep (rotation entries
    // unitless, translations in metres).
    void addPose(const engine::Mat4& m) {
        const float* v = glm::value_ptr(m);
        for (int i = 0; i < 16; ++i) add(static_cast<std::int64_t>(std::llround(double(v[i]) / kPoseStep)));
    }
    std::uint64_t digest() const { return m_hash; }

    // 1e-4 of a radian turns the view by about 0.1 px at 1280 px across 60
    // degrees; 1e-4 m moves a surface 3 m in front of the camera by about
    // 0.04 px (0.4 px at the nearest it can be drawn, 0.3 m).
    static constexpr double kPoseStep = 1e-4;

private:
    void mix(std::uint64_t w) {
        // splitmix64's finaliser over the running value: every input bit moves every output bit.
        std::uint64_t x = m_hash ^ (w + 0x9E3779B97F4A7C15ull + (m_hash << 6) + (m_hash >> 2));
        x = (x ^ (x >> 30)) * 0xBF58476D1CE4E5B9ull;
        x = (x ^ (x >> 27)) * 0x94D049BB133111EBull;
        m_hash = x ^ (x >> 31);
    }
    std::uint64_t m_hash = 0x243F6A8885A308D3ull;
};

}  // namespace backend::gl
