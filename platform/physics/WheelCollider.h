// A physics wheel: a ray-cast suspension and a slip-based tyre under a
// Rigidbody (on an ancestor object). It has no collision shape of its own.
//
// Geometry: the object's position is the wheel's centre with the suspension
// fully compressed; the suspension lets the wheel drop suspensionDistance
// metres along the object's down axis. Each step the wheel casts a ray from
// there, of length suspensionDistance + radius, that skips its own body,
// trigger volumes and layers its body does not collide with (exact against
// boxes of any size). The ground's surface under the contact sets the
// share of the tyre's grip it gets and drags at the rolling wheel (loose
// ground; SurfaceGrip.h). Radius and distances are metres in world terms (the
// object's scale is not applied).
//
// Inputs (motorTorque, motorSpeedLimit, brakeTorque, steerAngle) are read at
// each physics step; set them in fixedUpdate. Results (ground hit, rpm,
// world pose) describe the last step.
#pragma once

#include <limits>
#include <memory>

#include "platform/math/Types.h"
#include "platform/physics/Surface.h"
#include "platform/physics/TyreModel.h"
#include "platform/scene/Component.h"
#include "platform/scene/Ref.h"

namespace engine {

class PhysicsWorld;
class Rigidbody;
class Collider;

namespace detail {
struct WheelState;
struct WorldState;
}

// A suspension spring: force = spring × (compression − targetPosition ×
// suspensionDistance) + damper × compression speed, never pulling; past the
// end of the travel a bump stop ten times as stiff takes over. The physics
// takes the force the spring and damper have at the end of each step, solved
// with every other wheel of the body, so stiff rates stay stable at 50 Hz.
struct JointSpring {
    float spring = 35000.0f;       // (N/m)
    float damper = 4500.0f;        // (N s/m)
    float targetPosition = 0.0f;   // [0, 1] where along the travel the spring is relaxed: 0 = fully extended
};

struct WheelHit {
    // What the wheel stands on. Weak: the ground may go with its world (a gate
    // transfer, a restart) while game time is held and no step recasts the wheel.
    Ref<Collider> collider;
    Vec3 point{0.0f};              // (m) contact point
    Vec3 normal{0.0f, 1.0f, 0.0f}; // ground normal
    Vec3 forwardDir{0.0f, 0.0f, 1.0f};  // wheel heading along the ground
    Vec3 sidewaysDir{1.0f, 0.0f, 0.0f}; // to the wheel's right along the ground
    // What the ground is made of at the contact point (a terrain's map cell
    // under it; read this rather than collider->surface, which is the
    // collider's default), and the share of the tyre's grip it gives there:
    // the collider's tyreGrip × the surface's grip (SurfaceGrip.h).
    Surface surface = Surface::Asphalt;
    float grip = 1.0f;
    float force = 0.0f;            // (N) suspension force (the tyre's load)
    float forwardSlip = 0.0f;      // longitudinal slip ratio (+ spinning, − locking)
    float sidewaysSlip = 0.0f;     // (degrees) lateral slip angle
    float forwardForce = 0.0f;     // (N) tyre force along forwardDir
    float sidewaysForce = 0.0f;    // (N) tyre force along sidewaysDir
};

class WheelCollider : public Component {
public:
    WheelCollider();
    ~WheelCollider() override;

    float radius = 0.4f;              // (m)
    float suspensionDistance = 0.3f;  // (m) travel
    JointSpring suspensionSpring;
    float mass = 20.0f;               // (kg) wheel and brake, for the spin inertia (0.5 m r²)
    // (m) how far above the wheel centre the tyre forces act; raising it
    // towards the centre of mass makes the car roll less in corners.
    float forceAppPointDistance = 0.0f;
    TyreSettings tyre;

    // --- inputs, read each step ---
    float motorTorque = 0.0f;  // (N m) + drives forwards
    // (rad/s) the motor drives the spin no faster than this, in its own direction.
    float motorSpeedLimit = std::numeric_limits<float>::infinity();
    float brakeTorque = 0.0f;  // (N m) >= 0
    float steerAngle = 0.0f;   // (degrees) about the object's up axis, + turns to the right (+x)

    // --- results of the last step ---
    bool isGrounded() const;
    // The contact of the last step; false when in the air.
    bool getGroundHit(WheelHit& outHit) const;
    // (m) how far the suspension is compressed from full extension.
    float compression() const;
    // (rad/s) spin, + rolling forwards.
    float angularVelocity() const;
    void setAngularVelocity(float radPerSecond);
    float rpm() const;
    // The wheel mesh's pose: centre after the suspension, turned by the
    // steering and the spin.
    void getWorldPose(Vec3& outPosition, Quat& outRotation) const;
    // The same in the wheel object's own frame (its scale left out of the
    // position): what a mesh on a child object takes as its local pose.
    void getLocalPose(Vec3& outPosition, Quat& outRotation) const;
    // (m) where the suspension is mounted (the object's position), world,
    // as at the start of the last step.
    Vec3 mountPoint() const;
    Rigidbody* attachedRigidbody() const;

    void onEnable() override;
    void onDisable() override;

    // --- used by the physics world ---
    detail::WheelState& state() { return *m_state; }
    const detail::WheelState& state() const { return *m_state; }

private:
    std::unique_ptr<detail::WheelState> m_state;
    PhysicsWorld* m_world = nullptr;
    friend class PhysicsWorld;
    friend struct detail::WorldState;
};

}  // namespace engine
