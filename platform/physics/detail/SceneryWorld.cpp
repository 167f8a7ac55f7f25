#include "platform/physics/detail/SceneryWorld.h"

namespace engine::detail {

// --- the islands ---

void SceneryIslandManager::updateActivationState(btCollisionWorld* colWorld, btDispatcher* dispatcher) {
    // As Bullet's: every object that can join an island gets the next index,
    // in the world's order; the union-find holds those alone.
    int index = 0;
    for (btCollisionObject* o : m_world.movers()) {
        if (!o->isStaticOrKinematicObject()) o->setIslandTag(index++);
        o->setCompanionId(-1);
        o->setHitFraction(btScalar(1));
    }
    initUnionFind(index);
    findUnions(dispatcher, colWorld);
}

void SceneryIslandManager::storeIslandActivationState(btCollisionWorld* /*colWorld*/) {
    int index = 0;
    for (btCollisionObject* o : m_world.movers()) {
        if (!o->isStaticOrKinematicObject()) {
            o->setIslandTag(getUnionFind().find(index));
            // The island builder looks the object up by its place in the world's array.
            getUnionFind().getElement(index).m_sz = o->getWorldArrayIndex();
            o->setCompanionId(-1);
            ++index;
        } else {
            o->setIslandTag(-1);
            o->setCompanionId(-2);
        }
    }
}

// --- the world ---

SceneryWorld::SceneryWorld(btDispatcher* dispatcher, btBroadphaseInterface* broadphase, btConstraintSolver* solver,
                           btCollisionConfiguration* config)
    : btDiscreteDynamicsWorld(dispatcher, broadphase, solver, config) {
    // Bullet made an island manager of its own; this one takes its place.
    if (m_ownsIslandManager) {
        m_islandManager->~btSimulationIslandManager();
        btAlignedFree(m_islandManager);
    }
    m_islandManager = &m_islands;
    m_ownsIslandManager = false;
}

SceneryWorld::~SceneryWorld() = default;

bool SceneryWorld::isStillScenery(const btCollisionObject& o) {
    return o.getInternalType() == btCollisionObject::CO_COLLISION_OBJECT && o.isStaticObject() &&
           o.getActivationState() == ISLAND_SLEEPING;
}

const std::vector<btCollisionObject*>& SceneryWorld::movers() {
    if (m_moversDirty) {
        m_moversDirty = false;
        m_movers.clear();
        for (int i = 0; i < m_collisionObjects.size(); ++i) {
            btCollisionObject* o = m_collisionObjects[i];
            if (!isStillScenery(*o)) {
                m_movers.push_back(o);
                continue;
            }
            // The marks Bullet's island passes leave on every static object each step.
            o->setIslandTag(-1);
            o->setCompanionId(-2);
            o->setHitFraction(btScalar(1));
        }
    }
    return m_movers;
}

void SceneryWorld::addCollisionObject(btCollisionObject* object, int group, int mask) {
    btDiscreteDynamicsWorld::addCollisionObject(object, group, mask);
    m_moversDirty = true;
}

void SceneryWorld::removeCollisionObject(btCollisionObject* object) {
    btDiscreteDynamicsWorld::removeCollisionObject(object);
    m_moversDirty = true;
}

void SceneryWorld::addRigidBody(btRigidBody* body) {
    btDiscreteDynamicsWorld::addRigidBody(body);
    m_moversDirty = true;
}

void SceneryWorld::addRigidBody(btRigidBody* body, int group, int mask) {
    btDiscreteDynamicsWorld::addRigidBody(body, group, mask);
    m_moversDirty = true;
}

void SceneryWorld::removeRigidBody(btRigidBody* body) {
    btDiscreteDynamicsWorld::removeRigidBody(body);
    m_moversDirty = true;
}

void SceneryWorld::updateAabbs() {
    if (m_forceUpdateAllAabbs) {
        btDiscreteDynamicsWorld::updateAabbs();
        return;
    }
    // Still scenery is asleep, so Bullet would not refresh it either.
    for (btCollisionObject* o : movers()) {
        if (o->isActive()) updateSingleAabb(o);
    }
}

void SceneryWorld::saveKinematicState(btScalar timeStep) {
    // Only rigid bodies have a kinematic state, and every one is a mover.
    for (btCollisionObject* o : movers()) {
        btRigidBody* body = btRigidBody::upcast(o);
        if (body && body->getActivationState() != ISLAND_SLEEPING && body->isKinematicObject())
            body->saveKinematicState(timeStep);
    }
}

}  // namespace engine::detail
