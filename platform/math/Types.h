// Vector, quaternion and colour types of the engine layer, on glm.
//
// Positions are metres, angles degrees unless a name says otherwise.
// Quaternions are written and reported as (x, y, z, w); glm's quaternion
// constructor takes (w, x, y, z), so build them with quatXYZW() to avoid
// mixing the orders up.
#pragma once

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>
#include <glm/gtx/quaternion.hpp>

namespace engine {

using Vec2 = glm::vec2;
using Vec3 = glm::vec3;
using Vec4 = glm::vec4;
using Quat = glm::quat;
using Mat4 = glm::mat4;

inline Quat quatXYZW(float x, float y, float z, float w) { return Quat(w, x, y, z); }
inline Quat identityQuat() { return Quat(1.0f, 0.0f, 0.0f, 0.0f); }

// Rotation from Euler angles in degrees, applied z, then x, then y (the
// order a level designer expects: roll, pitch, then heading).
Quat eulerDegrees(float xDeg, float yDeg, float zDeg);
Vec3 toEulerDegrees(const Quat& q);

// A colour with 8-bit style channels stored as floats in [0, 1].
struct Color {
    float r = 1.0f;
    float g = 1.0f;
    float b = 1.0f;
    float a = 1.0f;

    static Color rgba8(int r8, int g8, int b8, int a8 = 255) {
        return {r8 / 255.0f, g8 / 255.0f, b8 / 255.0f, a8 / 255.0f};
    }
    bool operator==(const Color&) const = default;
};

// An axis-aligned rectangle in screen pixels, origin top-left, y down.
struct Rect {
    float x = 0.0f;
    float y = 0.0f;
    float width = 0.0f;
    float height = 0.0f;

    bool contains(Vec2 p) const {
        return p.x >= x && p.y >= y && p.x <= x + width && p.y <= y + height;
    }
    Vec2 center() const { return {x + width * 0.5f, y + height * 0.5f}; }
    bool operator==(const Rect&) const = default;
};

}  // namespace engine
