// Inside the physics layer: the Bullet world and the lists of what is in it,
// with the operations the components call when they are enabled, disabled
// or refreshed. Everything is kept in registration order, so that a run is
// the same every time.
#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/detail/BulletState.h"
#include "platform/physics/detail/SceneryWorld.h"

namespace engine::detail {

// Decides which broadphase pairs are worth a narrow-phase test: the layer
// matrix, nothing against its own body, no static thing against another.
struct PairFilter : btOverlapFilterCallback {
    const std::array<unsigned, 32>* ignore = nullptr;
    bool needBroadphaseCollision(btBroadphaseProxy* proxy0, btBroadphaseProxy* proxy1) const override;
};

// The nearest hit of a ray under a RayFilter.
struct NearestRayCallback : btCollisionWorld::RayResultCallback {
    // Bullet's default ray test against convex shapes is approximate (a
    // wheel on a big box would jitter); the GJK cast is exact enough.
    explicit NearestRayCallback(const RayFilter& f) : filter(f) { m_flags = btTriangleRaycastCallback::kF_UseGjkConvexCastRaytest; }
    bool needsCollision(btBroadphaseProxy* proxy) const override;
    btScalar addSingleResult(btCollisionWorld::LocalRayResult& result, bool normalInWorldSpace) override;

    RayFilter filter;
    int childIndex = -1;
    btVector3 normal{0, 1, 0};
};

struct Overlap {
    Collider* trigger = nullptr;
    Collider* other = nullptr;
    std::uint64_t triggerSerial = 0;
    std::uint64_t otherSerial = 0;
    bool operator<(const Overlap& o) const {
        return triggerSerial != o.triggerSerial ? triggerSerial < o.triggerSerial : otherSerial < o.otherSerial;
    }
    bool operator==(const Overlap& o) const { return triggerSerial == o.triggerSerial && otherSerial == o.otherSerial; }
};

struct WorldState {
    explicit WorldState(const PhysicsSettings& settings);
    ~WorldState();

    // Bullet's pools of contact manifolds and pair algorithms, in elements.
    // Its default of 4096 each is written through at start (about 4 MB); a
    // world of a few cars meets a few hundred pairs, and pairs past a full
    // pool are allocated one by one with the same results.
    static btDefaultCollisionConstructionInfo poolSizes() {
        btDefaultCollisionConstructionInfo info;
        info.m_defaultMaxPersistentManifoldPoolSize = 256;
        info.m_defaultMaxCollisionAlgorithmPoolSize = 256;
        return info;
    }

    // Declared in construction order: Bullet's world is built from the others.
    btDefaultCollisionConfiguration config{poolSizes()};
    btCollisionDispatcher dispatcher{&config};
    btDbvtBroadphase broadphase;
    btSequentialImpulseConstraintSolver solver;
    SceneryWorld world{&dispatcher, &broadphase, &solver, &config};
    PairFilter filter;
    std::array<unsigned, 32> ignore{};  // bit b of ignore[a]: layers a and b pass through each other

    std::vector<Rigidbody*> bodies;
    std::vector<Collider*> standalone;  // static solids, triggers and characters in Bullet's world
    // Of those, the triggers that move with a body (synced every step), and
    // the others whose object or an ancestor was moved since the last sync;
    // the rest are left alone until they are.
    std::vector<Collider*> followers;
    std::vector<Collider*> moved;
    std::vector<Collider*> syncScratch;
    std::vector<Collider*> pending;
    std::vector<WheelCollider*> wheels;
    std::vector<WheelCollider*> pendingWheels;
    std::vector<Overlap> overlaps;  // the last step's, sorted
    // The step's working lists for trigger events, kept to save allocations.
    std::vector<Overlap> overlapScratch;
    std::vector<Overlap> enters;
    std::vector<Overlap> stays;
    std::vector<Overlap> exits;
    std::uint64_t nextSerial = 1;
    bool bodiesDirty = false;
    // Scratch space of the wheels' suspension solve, kept to save allocations.
    std::vector<WheelCollider*> wheelScratch;
    std::vector<float> solveScratch;
    std::vector<size_t> indexScratch;

    // --- registration (from the components) ---
    void addBody(Rigidbody& body);
    void removeBody(Rigidbody& body);
    void addCollider(Collider& collider);
    void removeCollider(Collider& collider);
    void refreshCollider(Collider& collider);
    void addWheel(WheelCollider& wheel);
    void removeWheel(WheelCollider& wheel);
    // Applies a change of the kinematic switch at once.
    void setKinematic(Rigidbody& body);
    // From the transform watchers: the object (or an ancestor) was moved.
    void colliderMoved(Collider& collider);

    // --- the step ---
    void flush();
    void sceneToBodies();
    void bodiesToScene();
    void gatherContacts(std::vector<Overlap>& outOverlaps);

    // Layers the given layer collides with.
    unsigned collidingLayers(int layer) const { return ~ignore[static_cast<unsigned>(layer) & 31u]; }

private:
    void place(Collider& c);
    void unplace(Collider& c);
    void rebuildBody(Rigidbody& b);
    void applyBodySettings(Rigidbody& b);
    void attachWheel(WheelCollider& w);
    void detachWheel(WheelCollider& w);
    void purgeOverlaps(const Collider& c);
};

// The pose of an object in the frame of one of its ancestors (nullptr: the
// world), walking the local transforms, so that a world point is
// ancestor position + ancestor rotation × p.
void poseIn(const SceneObject& object, const SceneObject* ancestor, Vec3& outPosition, Quat& outRotation);

// The nearest Rigidbody registered with the world on the object or above it.
Rigidbody* registeredBodyOf(const SceneObject& object);

// The nearest hit of the ray from → to into the callback, as
// btCollisionWorld::rayTest finds it, but exact against boxes: Bullet's ray
// test against a convex shape is an iterative cast whose error grows with the
// shape's size, so a wheel on a large box (a test ground, a long platform)
// would now and then find no ground under it.
void rayTestExact(WorldState& ws, const btVector3& from, const btVector3& to, NearestRayCallback& callback);

// One step of the wheels of a body: rays, suspension, tyres, forces.
void stepBodyWheels(WorldState& ws, Rigidbody& body, float dt);

}  // namespace engine::detail
