// A rigid body: makes its object move under gravity, forces and contacts.
// Its shape is made of the solid colliders on its object and on descendants
// that have no body of their own; trigger colliders among them move with it.
//
// Fields may be set at any time; they are read at the next physics step.
// Forces added between two steps act over the next step and are then
// cleared. Moving the object from game code (setWorldPosition …) teleports
// the body, keeping its velocity; movePosition / moveRotation move a
// kinematic body smoothly (it pushes what it meets).
#pragma once

#include <memory>

#include "platform/math/Types.h"
#include "platform/scene/Component.h"
#include "platform/scene/SceneObject.h"

namespace engine {

class PhysicsWorld;

namespace detail {
struct BodyState;
struct WorldState;
}

enum class ForceMode {
    Force,           // (N) continuous, scaled by mass and the step
    Impulse,         // (N s) at once, scaled by mass
    Acceleration,    // (m/s²) continuous, independent of mass
    VelocityChange,  // (m/s) at once, independent of mass
};

class Rigidbody : public Component, public TransformWatcher {
public:
    Rigidbody();
    ~Rigidbody() override;

    float mass = 1.0f;          // (kg) > 0
    float drag = 0.0f;          // [0, 1) share of the velocity lost per second
    float angularDrag = 0.05f;  // [0, 1) share of the angular velocity lost per second
    bool useGravity = true;
    // Sleeping bodies cost nothing until something touches or moves them.
    bool canSleep = true;

    // Kinematic bodies are moved only by code (movePosition, the object's
    // pose) and push dynamic bodies without being pushed.
    bool isKinematic() const { return m_kinematic; }
    void setKinematic(bool kinematic);

    // (m) centre of mass in the object's own space; by default the origin.
    Vec3 centerOfMass() const { return m_centerOfMass; }
    void setCenterOfMass(const Vec3& local);
    Vec3 worldCenterOfMass() const;

    // (m/s) and (rad/s), world space.
    Vec3 velocity() const;
    void setVelocity(const Vec3& v);
    Vec3 angularVelocity() const;
    void setAngularVelocity(const Vec3& w);
    // (m/s) velocity of a world point carried by the body.
    Vec3 pointVelocity(const Vec3& worldPoint) const;

    void addForce(const Vec3& force, ForceMode mode = ForceMode::Force);
    void addForceAtPosition(const Vec3& force, const Vec3& worldPoint, ForceMode mode = ForceMode::Force);
    void addTorque(const Vec3& torque, ForceMode mode = ForceMode::Force);  // (N m) or per mode
    // Next step's pose of a kinematic body, reached with a velocity; a
    // dynamic body is teleported.
    void movePosition(const Vec3& worldPosition);
    void moveRotation(const Quat& worldRotation);

    bool isSleeping() const;
    void wakeUp();
    void sleep();

    // (N s) sum of the contact impulses the body took in the last step (not
    // counting triggers and wheels), and the largest single one.
    float lastStepContactImpulse() const;
    float lastStepLargestImpulse() const;

    void onEnable() override;
    void onDisable() override;

    // --- used by the physics world ---
    void transformChanged(SceneObject& object) override;
    detail::BodyState& state() { return *m_state; }
    const detail::BodyState& state() const { return *m_state; }

private:
    std::unique_ptr<detail::BodyState> m_state;
    PhysicsWorld* m_world = nullptr;
    Vec3 m_centerOfMass{0.0f};
    bool m_kinematic = false;
    bool m_movedBySteps = false;  // the object is marked as moved by the steps (for drawing)
    friend class PhysicsWorld;
    friend struct detail::WorldState;
};

}  // namespace engine
