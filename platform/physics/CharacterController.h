// The walking character: an upright capsule moved by code (move) that
// slides along walls, climbs steps up to stepOffset and slopes up to
// slopeLimit, and stands on the ground. It is a collider of its own kind:
// not pushed by bodies, seen by bodies, rays and triggers on its object's
// layer (a trigger's callbacks get it as the Collider). The capsule's foot
// is at the object's position + center − height / 2; the object's rotation
// and scale are not applied.
#pragma once

#include <memory>

#include "platform/math/Types.h"
#include "platform/physics/Collider.h"

namespace engine {

class CharacterController : public Collider {
public:
    float radius = 0.4f;        // (m)
    float height = 1.8f;        // (m) end to end
    Vec3 center{0.0f, 0.9f, 0.0f};  // (m) capsule centre in the object's space
    float slopeLimit = 45.0f;   // (degrees) steepest ground it walks up
    float stepOffset = 0.3f;    // (m) highest step it climbs
    float skinWidth = 0.02f;    // (m) gap kept from surfaces

    enum Flags : unsigned { None = 0, Sides = 1, Above = 2, Below = 4 };

    // Moves by motion (m, world) at once, sliding along what it meets; returns
    // where it touched (Flags). Gravity is the caller's: add it to motion.
    unsigned move(const Vec3& motion);
    bool isGrounded() const { return m_grounded; }
    // (m/s) the last move's displacement over the frame time.
    Vec3 velocity() const { return m_velocity; }

    std::unique_ptr<btCollisionShape> buildShape(const Vec3& scale) const override;
    Vec3 shapeCenter(const Vec3&) const override { return center; }

private:
    bool m_grounded = false;
    Vec3 m_velocity{0.0f};
    friend class PhysicsWorld;
};

}  // namespace engine
