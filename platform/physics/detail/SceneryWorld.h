// Inside the physics layer: Bullet's dynamics world, made to leave still
// scenery out of the passes it makes over every object each step.
//
// A world is mostly scenery: hundreds of static boxes, the terrain and static
// trigger volumes, against one or a few cars. Bullet's stock world walks all
// of them four times a step (refreshing bounding boxes, saving kinematic
// states, and twice to build the simulation islands), although a static
// object that nobody moved needs none of it. This world keeps the list of
// the objects that do (the movers: every rigid body and every collision
// object that is not sleeping static scenery), in the world's own order, and
// walks only those; the results are the same as the stock passes'.
//
// What it relies on: a static, sleeping collision object (not a rigid body)
// is moved only by setting its transform and then calling updateSingleAabb,
// as the physics layer does, and its collision flags are not changed while
// it is in the world. The list is made anew when an object is added or
// removed.
#pragma once

#include <btBulletDynamicsCommon.h>
#include <BulletCollision/CollisionDispatch/btSimulationIslandManager.h>

#include <vector>

namespace engine::detail {

class SceneryWorld;

// Builds the islands from the movers only: static and kinematic objects
// never join an island, and the still scenery keeps the marks that Bullet
// gives every static object each step.
class SceneryIslandManager : public btSimulationIslandManager {
public:
    explicit SceneryIslandManager(SceneryWorld& world) : m_world(world) {}
    void updateActivationState(btCollisionWorld* colWorld, btDispatcher* dispatcher) override;
    void storeIslandActivationState(btCollisionWorld* colWorld) override;

private:
    SceneryWorld& m_world;
};

class SceneryWorld : public btDiscreteDynamicsWorld {
public:
    SceneryWorld(btDispatcher* dispatcher, btBroadphaseInterface* broadphase, btConstraintSolver* solver,
                 btCollisionConfiguration* config);
    ~SceneryWorld() override;
    SceneryWorld(const SceneryWorld&) = delete;
    SceneryWorld& operator=(const SceneryWorld&) = delete;

    void addCollisionObject(btCollisionObject* object, int group, int mask) override;
    void removeCollisionObject(btCollisionObject* object) override;
    void addRigidBody(btRigidBody* body) override;
    void addRigidBody(btRigidBody* body, int group, int mask) override;
    void removeRigidBody(btRigidBody* body) override;

    void updateAabbs() override;

    // The objects the per-step passes visit, in the world's order.
    const std::vector<btCollisionObject*>& movers();
    // Still scenery: left out of the per-step passes.
    static bool isStillScenery(const btCollisionObject& object);

protected:
    void saveKinematicState(btScalar timeStep) override;

private:
    SceneryIslandManager m_islands{*this};
    std::vector<btCollisionObject*> m_movers;
    bool m_moversDirty = true;
};

}  // namespace engine::detail
