// Inside the physics layer: the Bullet objects behind the components, and
// conversions between our types and Bullet's. Only platform/physics/*.cpp
// include this; the rest of the game never sees Bullet.
#pragma once

#include <btBulletCollisionCommon.h>
#include <btBulletDynamicsCommon.h>
#include <BulletCollision/CollisionShapes/btHeightfieldTerrainShape.h>
#include <BulletCollision/NarrowPhaseCollision/btRaycastCallback.h>

#include <array>
#include <cstdint>
#include <memory>
#include <vector>

#include "platform/math/Types.h"
#include "platform/physics/WheelCollider.h"

namespace engine {
class Collider;
class Rigidbody;
class WheelCollider;
class CharacterController;
class SceneObject;
}  // namespace engine

namespace engine::detail {

inline btVector3 toBt(const Vec3& v) { return {v.x, v.y, v.z}; }
inline Vec3 fromBt(const btVector3& v) { return {v.x(), v.y(), v.z()}; }
inline btQuaternion toBt(const Quat& q) { return {q.x, q.y, q.z, q.w}; }
inline Quat fromBt(const btQuaternion& q) { return quatXYZW(q.x(), q.y(), q.z(), q.w()); }
inline btTransform toBt(const Vec3& p, const Quat& q) { return btTransform(toBt(q), toBt(p)); }

// What a Bullet collision object stands for; its user pointer points here.
enum class ObjectKind : std::uint8_t { StaticSolid, Trigger, Body, Character };

struct CollisionTag {
    ObjectKind kind = ObjectKind::StaticSolid;
    Collider* collider = nullptr;  // StaticSolid, Trigger, Character
    Rigidbody* body = nullptr;     // Body; for a Trigger, the body it moves with
    int layer = 0;
};

inline const CollisionTag* tagOf(const btCollisionObject* o) {
    return o ? static_cast<const CollisionTag*>(o->getUserPointer()) : nullptr;
}

struct ColliderState {
    std::unique_ptr<btCollisionShape> shape;
    std::vector<std::unique_ptr<btCollisionShape>> ownedParts;  // shapes the main one refers to
    std::shared_ptr<void> meshData;                // triangle arrays a mesh shape reads
    std::unique_ptr<btCollisionObject> object;     // standalone: static, trigger or character
    CollisionTag tag;
    Rigidbody* body = nullptr;  // part of (solid) or moving with (trigger) this body
    int childIndex = -1;        // in the body's compound
    std::uint64_t serial = 0;   // creation order, for sorting events
    bool registered = false;    // known to the world
    bool pending = false;       // waiting to be built and placed
    bool inWorld = false;       // its standalone object is in Bullet's world
    bool follows = false;       // a trigger moving with a body: synced every step
    bool watching = false;      // watches its object's transform (standalone, not following)
    bool moved = false;         // in the world's list of moved colliders
    bool warnedStatic = false;
    Vec3 placedPosition{0.0f};  // object pose when last placed (standalone)
    Quat placedRotation = identityQuat();
};

struct BodyState {
    std::unique_ptr<btRigidBody> body;
    std::unique_ptr<btCompoundShape> compound;
    std::unique_ptr<btEmptyShape> empty;
    std::vector<Collider*> parts;     // solid colliders, compound order
    std::vector<Collider*> triggers;  // trigger colliders moving with it
    std::vector<WheelCollider*> wheels;
    CollisionTag tag;
    std::uint64_t serial = 0;
    bool registered = false;
    bool watching = false;  // watches its object's transform (while registered)
    bool moved = false;     // its object or an ancestor was moved since the last sync
    bool shapeDirty = true;
    Vec3 comScaled{0.0f};             // centre of mass offset in the object's frame
    btVector3 inertia{1, 1, 1};       // (kg m²) principal inertia for inertiaMass
    float inertiaMass = 1.0f;
    Vec3 syncedPosition{0.0f};        // object pose after the last sync either way
    Quat syncedRotation = identityQuat();
    bool hasMovePosition = false;
    bool hasMoveRotation = false;
    Vec3 movePosition{0.0f};
    Quat moveRotation = identityQuat();
    // Applied settings, to notice changes.
    float appliedMass = -1.0f;
    float appliedDrag = -1.0f;
    float appliedAngularDrag = -1.0f;
    int appliedGravity = -1;
    int appliedSleep = -1;
    bool appliedKinematic = false;
    float contactImpulse = 0.0f;
    float largestImpulse = 0.0f;
};

struct WheelState {
    Rigidbody* body = nullptr;
    bool registered = false;
    bool grounded = false;
    WheelHit hit;
    float compression = 0.0f;   // (m)
    float omega = 0.0f;         // (rad/s)
    float spinAngle = 0.0f;     // (rad) for the mesh
    float load = 0.0f;          // (N) this step
    Vec3 origin{0.0f};          // (m) top of travel, world, at the start of the last step
    Quat rotation = identityQuat();  // wheel frame without steering, world, at the start of the last step
    Vec3 localPosition{0.0f};   // (m) top of travel in the body object's frame
    Quat localRotation = identityQuat();
    bool posed = false;
    // Working values of the current step.
    Vec3 contactVelocity{0.0f};
    Vec3 hub{0.0f};               // (m) wheel centre after the suspension, world
    float springForce = 0.0f;     // (N) spring and bump stop at the step's start compression
    float stiffness = 0.0f;       // (N/m) spring rate there (the bump stop's included when bottomed)
    float compressionSpeed = 0.0f;  // (m/s) at the step's start, + compressing
    float groundGrip = 1.0f;      // the ground's share of the tyre's grip (collider × surface)
    float groundDrag = 0.0f;      // the ground's rolling drag, share of the load
    const btCollisionObject* groundObject = nullptr;
};

// The ray test of the physics layer: nearest hit on the layers of a mask,
// skipping one body (a wheel's own) and, unless asked, triggers.
struct RayFilter {
    unsigned layerMask = ~0u;
    bool hitTriggers = false;
    const btCollisionObject* skip = nullptr;
};

// A hit's collider: for a body, the compound child the ray met.
Collider* colliderOfHit(const btCollisionObject* object, int childIndex);

struct WorldState;

}  // namespace engine::detail
