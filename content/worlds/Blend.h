// The blends the worlds' height, paint and prop functions are written with:
// a smooth step between two edges, a colour part way to another, a colour
// lightened or darkened.
#pragma once

#include <algorithm>

#include "platform/math/Types.h"

namespace content::worlds {

// 0 below e0, 1 above e1, and an S-curve between.
inline float smooth(float e0, float e1, float x) {
    const float t = std::clamp((x - e0) / (e1 - e0), 0.0f, 1.0f);
    return t * t * (3.0f - 2.0f * t);
}

// a moved t of the way to b (t clamped to 0…1), opaque.
inline engine::Color mixColor(engine::Color a, engine::Color b, float t) {
    t = std::clamp(t, 0.0f, 1.0f);
    return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t, 1.0f};
}

// c with its red, green and blue times f (at most 1), its alpha kept.
inline engine::Color scaled(engine::Color c, float f) {
    return {std::min(c.r * f, 1.0f), std::min(c.g * f, 1.0f), std::min(c.b * f, 1.0f), c.a};
}

}  // namespace content::worlds
