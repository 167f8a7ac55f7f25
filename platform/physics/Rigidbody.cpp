/*
 * Wraps one Bullet body that exists as long as the component, while its place in a physics world
 * comes and goes with enabling and disabling. Velocities, forces and wake-ups act on the Bullet
 * body directly; moved poses, kinematic targets and a new centre of mass are only recorded in the
 * shared body state, for the world to pick up when it next builds or steps. Bullet keeps a body's
 * origin at its centre of mass, so lever arms here are measured from there, not from the object's
 * origin.
 */
#include "platform/physics/Rigidbody.h"

#include <algorithm>

#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/detail/WorldState.h"
#include "platform/scene/SceneObject.h"

namespace engine {

using detail::fromBt;
using detail::toBt;

// The non-zero mass makes Bullet treat the body as dynamic from the start, and the empty shape
// stands in until colliders are built. The user pointer leads from a Bullet object back to this
// component through the tag.
Rigidbody::Rigidbody() : m_state(std::make_unique<detail::BodyState>()) {
    detail::BodyState& s = *m_state;
    s.empty = std::make_unique<btEmptyShape>();
    btRigidBody::btRigidBodyConstructionInfo info(1.0f, nullptr, s.empty.get(), btVector3(1, 1, 1));
    s.body = std::make_unique<btRigidBody>(info);
    s.body->setUserPointer(&s.tag);
    s.tag.kind = detail::ObjectKind::Body;
    s.tag.body = this;
}

Rigidbody::~Rigidbody() {
    // After onDisable() m_world is null, so a body already taken out is not removed twice.
    if (m_world && m_state->registered) m_world->state().removeBody(*this);
}

void Rigidbody::onEnable() {
    // Looked up again on each enable, since onDisable() clears it; with no world alive the
    // component simply stays unregistered.
    if (!m_world) m_world = PhysicsWorld::currentOrNull();
    if (m_world) m_world->state().addBody(*this);
    // The steps move the object: it is drawn between its poses around the last one.
    if (m_world && !m_movedBySteps) {
        object().setMovedBySteps(true);
        m_movedBySteps = true;
    }
}

void Rigidbody::onDisable() {
    if (m_world) m_world->state().removeBody(*this);
    m_world = nullptr;
    if (m_movedBySteps) {
        object().setMovedBySteps(false);
        m_movedBySteps = false;
    }
}

// Until the world carries the new pose over, worldCenterOfMass() still gives the old one.
void Rigidbody::transformChanged(SceneObject&) { m_state->moved = true; }

void Rigidbody::setKinematic(bool kinematic) {
    if (m_kinematic == kinematic) return;
    m_kinematic = kinematic;
    if (m_world) m_world->state().setKinematic(*this);
}

void Rigidbody::setCenterOfMass(const Vec3& local) {
    m_centerOfMass = local;
    if (m_world && m_state->registered) {
        m_state->shapeDirty = true;
        m_world->state().bodiesDirty = true;
    }
}

Vec3 Rigidbody::worldCenterOfMass() const { return fromBt(m_state->body->getWorldTransform().getOrigin()); }

Vec3 Rigidbody::velocity() const { return fromBt(m_state->body->getLinearVelocity()); }

void Rigidbody::setVelocity(const Vec3& v) {
    m_state->body->setLinearVelocity(toBt(v));
    // Bullet does not move a sleeping body, so a non-zero velocity must wake it; setting zero lets
    // a sleeper rest.
    if (v != Vec3(0.0f)) m_state->body->activate(true);
}

Vec3 Rigidbody::angularVelocity() const { return fromBt(m_state->body->getAngularVelocity()); }

void Rigidbody::setAngularVelocity(const Vec3& w) {
    m_state->body->setAngularVelocity(toBt(w));
    if (w != Vec3(0.0f)) m_state->body->activate(true);
}

// Linear velocity plus spin × arm: spinning at (0, 2, 0) rad/s with no linear velocity, a point 3
// m along +x from the centre moves at (0, 0, -6) m/s.
Vec3 Rigidbody::pointVelocity(const Vec3& worldPoint) const {
    const btRigidBody& b = *m_state->body;
    return fromBt(b.getVelocityInLocalPoint(toBt(worldPoint) - b.getWorldTransform().getOrigin()));
}

void Rigidbody::addForce(const Vec3& force, ForceMode mode) {
    if (m_kinematic) return;
    btRigidBody& b = *m_state->body;
    const btVector3 f = toBt(force);
    switch (mode) {
        case ForceMode::Force: b.applyCentralForce(f); break;
        // Bullet divides forces by mass, so this multiplies first: 2 m/s² on 1200 kg is applied as
        // 2400 N.
        case ForceMode::Acceleration: b.applyCentralForce(f * mass); break;
        case ForceMode::Impulse: b.applyCentralImpulse(f); break;
        case ForceMode::VelocityChange: b.setLinearVelocity(b.getLinearVelocity() + f); break;
    }
    b.activate(true);
}

void Rigidbody::addForceAtPosition(const Vec3& force, const Vec3& worldPoint, ForceMode mode) {
    if (m_kinematic) return;
    btRigidBody& b = *m_state->body;
    const btVector3 rel = toBt(worldPoint) - b.getWorldTransform().getOrigin();
    const btVector3 f = toBt(force);
    switch (mode) {
        case ForceMode::Force: b.applyForce(f, rel); break;
        case ForceMode::Acceleration: b.applyForce(f * mass, rel); break;
        case ForceMode::Impulse: b.applyImpulse(f, rel); break;
        // The centre gains exactly the given velocity; an off-centre point also adds spin, which
        // depends on the inertia.
        case ForceMode::VelocityChange: b.applyImpulse(f * mass, rel); break;
    }
    b.activate(true);
}

void Rigidbody::addTorque(const Vec3& torque, ForceMode mode) {
    if (m_kinematic) return;
    btRigidBody& b = *m_state->body;
    const btVector3 t = toBt(torque);
    switch (mode) {
        case ForceMode::Force: b.applyTorque(t); break;
        case ForceMode::Impulse: b.applyTorqueImpulse(t); break;
        // Torque is inertia times angular acceleration; Bullet stores the inverse world inertia,
        // so it is inverted back.
        case ForceMode::Acceleration: b.applyTorque(b.getInvInertiaTensorWorld().inverse() * t); break;
        case ForceMode::VelocityChange: b.setAngularVelocity(b.getAngularVelocity() + t); break;
    }
    b.activate(true);
}

void Rigidbody::movePosition(const Vec3& worldPosition) {
    if (!m_kinematic) {
        object().setWorldPosition(worldPosition);
        return;
    }
    // Only the latest target before a step counts, as each call overwrites the last.
    m_state->hasMovePosition = true;
    m_state->movePosition = worldPosition;
}

void Rigidbody::moveRotation(const Quat& worldRotation) {
    if (!m_kinematic) {
        object().setWorldRotation(worldRotation);
        return;
    }
    m_state->hasMoveRotation = true;
    m_state->moveRotation = glm::normalize(worldRotation);
}

bool Rigidbody::isSleeping() const { return m_state->body->getActivationState() == ISLAND_SLEEPING; }

void Rigidbody::wakeUp() { m_state->body->activate(true); }

void Rigidbody::sleep() {
    if (canSleep && !m_kinematic) {
        // Cleared first, or the old motion would resume on waking.
        m_state->body->setLinearVelocity(btVector3(0, 0, 0));
        m_state->body->setAngularVelocity(btVector3(0, 0, 0));
        m_state->body->setActivationState(ISLAND_SLEEPING);
    }
}

float Rigidbody::lastStepContactImpulse() const { return m_state->contactImpulse; }
float Rigidbody::lastStepLargestImpulse() const { return m_state->largestImpulse; }

}  // namespace engine
