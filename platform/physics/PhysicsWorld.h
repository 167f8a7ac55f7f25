// The physics world: rigid bodies, colliders, trigger volumes, wheels and the
// walking character, simulated by Bullet at the engine's fixed step.
//
// Create one next to the engine (as the UI event system is); physics
// components find it through currentOrNull() when they are enabled. Each
// physics step (step 2 of the frame, after every fixedUpdate) runs, in order:
//   1. scene -> bodies: colliders and bodies added or changed since the last
//      step are built; objects that game code moved carry their bodies along
//      (kinematic bodies given a movePosition/moveRotation target get there
//      with a velocity, so they push what they touch);
//   2. wheels, body by body: every enabled WheelCollider casts its ray; the
//      suspension forces of the body's wheels on the ground are solved
//      together, implicitly (the forces they have at the end of the step);
//      then each tyre's spin and forces are solved against its load, and
//      everything is applied to the body;
//   3. one Bullet step of exactly dt (no sub-steps: runs are bit-identical);
//   4. bodies -> scene: every moving body writes its pose to its object;
//   5. triggers: the overlaps of trigger colliders are gathered, compared with
//      the last step's, sorted (enters, then stays, then exits; each by the
//      trigger's and the other collider's creation order) and delivered to
//      the components of both objects and of the objects of their bodies.
// Callbacks in step 5 may change anything; destroyed objects go at step 5 of
// the frame as usual, and a collider disabled during delivery gets no more
// events. A collider that goes away while overlapping gives no exit.
//
// The engine runs no fixed steps while the time scale is 0, so nothing moves.
#pragma once

#include <array>
#include <cstdint>
#include <limits>
#include <memory>
#include <vector>

#include "platform/math/Types.h"
#include "platform/scene/Engine.h"

namespace engine {

class Collider;
class Rigidbody;
class WheelCollider;
class CharacterController;
class SceneObject;

namespace detail {
struct WorldState;
}

// Every layer but "Ignore Raycast" (layer 2).
inline constexpr unsigned kDefaultRaycastLayers = ~(1u << 2);
inline constexpr unsigned kAllLayers = ~0u;
inline constexpr float kInfinity = std::numeric_limits<float>::infinity();

struct RaycastHit {
    Collider* collider = nullptr;  // the collider hit
    Vec3 point{0.0f};              // (m) world position of the hit
    Vec3 normal{0.0f, 1.0f, 0.0f}; // surface normal at the hit, unit length
    float distance = 0.0f;         // (m) from the ray's origin

    // The body the collider belongs to (nullptr for a static collider).
    Rigidbody* rigidbody() const;
    SceneObject* object() const;
};

struct PhysicsSettings {
    Vec3 gravity{0.0f, -9.81f, 0.0f};  // (m/s²)
    // Solver iterations per step: more is stiffer stacking, at a cost.
    int solverIterations = 10;
};

class PhysicsWorld : public EngineSystem {
public:
    explicit PhysicsWorld(Engine& engine, PhysicsSettings settings = {});
    ~PhysicsWorld() override;
    PhysicsWorld(const PhysicsWorld&) = delete;
    PhysicsWorld& operator=(const PhysicsWorld&) = delete;

    // The world most recently created and still alive, or nullptr.
    static PhysicsWorld* currentOrNull() { return s_current; }

    // --- EngineSystem ---
    void physicsStep(float dt) override;
    void beforeDestroy(SceneObject& object) override;

    // --- settings ---
    Vec3 gravity() const;
    void setGravity(const Vec3& g);
    // The collision matrix: whether objects on the two layers pass through
    // each other (and wheels and rays cast for a body on one layer skip the
    // other). Symmetric; all pairs collide at first.
    void ignoreLayerCollision(int layerA, int layerB, bool ignore = true);
    bool getIgnoreLayerCollision(int layerA, int layerB) const;

    // --- queries ---
    // The nearest collider hit by the ray within maxDistance (m) on a layer of
    // layerMask; direction need not be unit length. Triggers are hit only
    // when hitTriggers is set.
    bool raycast(const Vec3& origin, const Vec3& direction, RaycastHit& outHit, float maxDistance = kInfinity,
                 unsigned layerMask = kDefaultRaycastLayers, bool hitTriggers = false);
    // The same, passing through every collider of one body (a car's camera
    // looking past the car it follows); a null body skips nothing.
    bool raycastPast(const Rigidbody* ignoredBody, const Vec3& origin, const Vec3& direction, RaycastHit& outHit,
                     float maxDistance = kInfinity, unsigned layerMask = kDefaultRaycastLayers,
                     bool hitTriggers = false);
    // Every collider the ray crosses, nearest first.
    std::vector<RaycastHit> raycastAll(const Vec3& origin, const Vec3& direction, float maxDistance = kInfinity,
                                       unsigned layerMask = kDefaultRaycastLayers, bool hitTriggers = false);

    // Fixed steps simulated so far.
    std::int64_t stepCount() const { return m_stepCount; }

    // --- used by the physics components ---
    detail::WorldState& state() { return *m_state; }
    // Builds what was added or changed since the last step (also done at the
    // start of each step and before each query).
    void flush();

private:
    static inline PhysicsWorld* s_current = nullptr;
    PhysicsWorld* m_previous = nullptr;
    Engine& m_engine;
    std::unique_ptr<detail::WorldState> m_state;
    std::int64_t m_stepCount = 0;
};

}  // namespace engine
