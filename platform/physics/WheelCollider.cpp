#include "platform/physics/WheelCollider.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "platform/physics/Collider.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/Rigidbody.h"
#include "platform/physics/detail/WorldState.h"
#include "platform/scene/SceneObject.h"

namespace engine {

using detail::fromBt;
using detail::toBt;

namespace {
constexpr float kTwoPi = 2.0f * std::numbers::pi_v<float>;
constexpr float kDegToRad = std::numbers::pi_v<float> / 180.0f;
constexpr float kBearingDrag = 0.15f;  // (1/s) a free wheel's spin fades at this rate
}  // namespace

WheelCollider::WheelCollider() : m_state(std::make_unique<detail::WheelState>()) {}

WheelCollider::~WheelCollider() {
    if (m_world && m_state->registered) m_world->state().removeWheel(*this);
}

void WheelCollider::onEnable() {
    if (!m_world) m_world = PhysicsWorld::currentOrNull();
    if (m_world) m_world->state().addWheel(*this);
}

void WheelCollider::onDisable() {
    if (m_world) m_world->state().removeWheel(*this);
    m_world = nullptr;
    m_state->grounded = false;
}

bool WheelCollider::isGrounded() const { return m_state->registered && m_state->grounded; }

bool WheelCollider::getGroundHit(WheelHit& outHit) const {
    if (!isGrounded()) return false;
    outHit = m_state->hit;
    return true;
}

float WheelCollider::compression() const { return m_state->compression; }
float WheelCollider::angularVelocity() const { return m_state->omega; }
void WheelCollider::setAngularVelocity(float radPerSecond) { m_state->omega = radPerSecond; }
float WheelCollider::rpm() const { return m_state->omega * 60.0f / kTwoPi; }
Rigidbody* WheelCollider::attachedRigidbody() const { return m_state->registered ? m_state->body : nullptr; }

void WheelCollider::getWorldPose(Vec3& outPosition, Quat& outRotation) const {
    // The wheel's place on its body, carried by the body's pose now.
    Vec3 origin;
    Quat rotation;
    const detail::WheelState& s = *m_state;
    if (s.posed && s.body) {
        Vec3 bodyPos;
        Quat bodyRot;
        detail::poseIn(s.body->object(), nullptr, bodyPos, bodyRot);
        origin = bodyPos + bodyRot * s.localPosition;
        rotation = bodyRot * s.localRotation;
    } else {
        detail::poseIn(object(), nullptr, origin, rotation);
    }
    const float drop = std::max(suspensionDistance, 0.0f) - s.compression;
    outPosition = origin - rotation * Vec3(0.0f, drop, 0.0f);
    outRotation = rotation * glm::angleAxis(steerAngle * kDegToRad, Vec3(0, 1, 0)) *
                  glm::angleAxis(s.spinAngle, Vec3(1, 0, 0));
}

void WheelCollider::getLocalPose(Vec3& outPosition, Quat& outRotation) const {
    const float drop = std::max(suspensionDistance, 0.0f) - m_state->compression;
    const Vec3 scale = object().localScale();
    outPosition = Vec3(0.0f, scale.y != 0.0f ? -drop / scale.y : 0.0f, 0.0f);
    outRotation = glm::angleAxis(steerAngle * kDegToRad, Vec3(0, 1, 0)) * glm::angleAxis(m_state->spinAngle, Vec3(1, 0, 0));
}

Vec3 WheelCollider::mountPoint() const {
    if (m_state->posed) return m_state->origin;
    return object().worldPosition();
}

namespace detail {

namespace {

// (kg) the share of the body a contact moves in a direction: the body's
// mass seen at the point (its turning included), divided among the wheels
// by their loads, so that the wheels together never stop more than there is.
float contactMass(const btRigidBody& body, const btVector3& rel, const btVector3& dir, float share) {
    const btVector3 rxd = rel.cross(dir);
    const float inv = body.getInvMass() + rxd.dot(body.getInvInertiaTensorWorld() * rxd);
    return inv > 0.0f ? share / inv : 0.0f;
}

}  // namespace

void stepBodyWheels(WorldState& ws, Rigidbody& body, float dt) {
    BodyState& bs = body.state();
    btRigidBody& rb = *bs.body;
    const bool dynamic = !body.isKinematic();
    if (dynamic && !rb.isActive()) {
        bool driven = false;
        for (WheelCollider* w : bs.wheels) driven = driven || w->motorTorque != 0.0f;
        if (!driven) return;  // asleep and left alone
        rb.activate(true);
    }

    const btTransform& t = rb.getWorldTransform();
    const Quat bodyRot = fromBt(t.getRotation());
    const Vec3 com = fromBt(t.getOrigin());
    const Vec3 bodyPos = com - bodyRot * bs.comScaled;
    const Vec3 gravity = body.useGravity ? fromBt(ws.world.getGravity()) : Vec3(0.0f);
    const unsigned layers = ws.collidingLayers(body.object().layer());

    // Pass 1: rays and springs.
    float totalLoad = 0.0f;
    for (WheelCollider* w : bs.wheels) {
        WheelState& s = w->state();
        if (!w->isActiveAndEnabled()) continue;
        Vec3 p;
        Quat q;
        poseIn(w->object(), &body.object(), p, q);
        s.localPosition = p;
        s.localRotation = q;
        s.origin = bodyPos + bodyRot * p;
        s.rotation = bodyRot * q;
        s.posed = true;
        const Vec3 up = s.rotation * Vec3(0, 1, 0);
        const float travel = std::max(w->suspensionDistance, 0.0f);
        const float radius = std::max(w->radius, 0.01f);
        const float reach = travel + radius;

        NearestRayCallback ray({layers, false, &rb});
        const btVector3 from = toBt(s.origin);
        const btVector3 to = toBt(s.origin - up * reach);
        ws.world.rayTest(from, to, ray);
        s.grounded = false;
        s.load = 0.0f;
        s.groundObject = nullptr;
        if (!ray.hasHit()) {
            s.compression = 0.0f;
            continue;
        }
        const float dist = ray.m_closestHitFraction * reach;
        const Vec3 normal = glm::normalize(fromBt(ray.normal));
        const Vec3 point = s.origin - up * dist;
        const float compression = std::clamp(reach - dist, 0.0f, travel);
        const float bottomed = std::max(radius - dist, 0.0f);  // the rim would be in the ground

        Vec3 groundVelocity(0.0f);
        const btRigidBody* ground = btRigidBody::upcast(ray.m_collisionObject);
        if (ground && !ground->isStaticObject())
            groundVelocity = fromBt(ground->getVelocityInLocalPoint(toBt(point) - ground->getWorldTransform().getOrigin()));
        const Vec3 hubVelocity = fromBt(rb.getVelocityInLocalPoint(toBt(s.origin) - t.getOrigin()));
        const float compressionSpeed = -glm::dot(hubVelocity - groundVelocity, up);

        const JointSpring& spring = w->suspensionSpring;
        float force = std::max(spring.spring, 0.0f) * (compression - std::clamp(spring.targetPosition, 0.0f, 1.0f) * travel) +
                      std::max(spring.damper, 0.0f) * compressionSpeed + 10.0f * std::max(spring.spring, 0.0f) * bottomed;
        force = std::max(force, 0.0f);

        s.grounded = true;
        s.compression = compression;
        s.load = force * std::max(glm::dot(up, normal), 0.0f);
        s.groundObject = ray.m_collisionObject;
        s.contactVelocity = fromBt(rb.getVelocityInLocalPoint(toBt(point) - t.getOrigin())) - groundVelocity;
        Collider* hitCollider = colliderOfHit(ray.m_collisionObject, ray.childIndex);
        s.groundGrip = hitCollider ? hitCollider->tyreGrip : 1.0f;
        s.hit = WheelHit{};
        s.hit.collider = hitCollider;
        s.hit.point = point;
        s.hit.normal = normal;
        s.hit.force = force;
        totalLoad += s.load;
        // The suspension pushes along the wheel's travel at the hub.
        const Vec3 hub = s.origin - up * (travel - compression);
        if (dynamic) {
            const btVector3 push = toBt(up * force);
            const btVector3 at = toBt(hub) - t.getOrigin();
            rb.applyForce(push, at);
        }
    }

    // What the body will do this step from what is already known (gravity,
    // the springs, the forces game code added), so that a tyre holding the
    // car still holds it exactly.
    const float bodyMass = rb.getInvMass() > 0.0f ? 1.0f / rb.getInvMass() : 0.0f;
    const Vec3 linearAccel = fromBt(rb.getTotalForce()) * rb.getInvMass() + gravity;
    const Vec3 angularAccel = fromBt(rb.getInvInertiaTensorWorld() * rb.getTotalTorque());

    // Pass 2: tyres, and every force on the body.
    for (WheelCollider* w : bs.wheels) {
        WheelState& s = w->state();
        if (!w->isActiveAndEnabled()) continue;
        const float radius = std::max(w->radius, 0.01f);
        const float inertia = std::max(0.5f * std::max(w->mass, 0.1f) * radius * radius, 0.01f);
        const Vec3 up = s.rotation * Vec3(0, 1, 0);
        const Quat steered = s.rotation * glm::angleAxis(w->steerAngle * kDegToRad, Vec3(0, 1, 0));

        if (!s.grounded || !dynamic) {
            // In the air (or carried by code): the motor and the brake act on the spin alone.
            float omega = motorSpin(s.omega, w->motorTorque, w->motorSpeedLimit, inertia, dt);
            const float slowed = std::max(std::fabs(omega) - std::max(w->brakeTorque, 0.0f) * dt / inertia, 0.0f);
            omega = std::copysign(slowed, omega) * (1.0f - std::min(kBearingDrag * dt, 1.0f));
            if (s.grounded) {
                // A kinematic car's wheels roll with it.
                const Vec3 fwd = steered * Vec3(0, 0, 1);
                omega = glm::dot(s.contactVelocity, fwd) / radius;
                s.hit.forwardDir = fwd;
                s.hit.sidewaysDir = steered * Vec3(1, 0, 0);
            }
            s.omega = omega;
            s.spinAngle = std::fmod(s.spinAngle + s.omega * dt, kTwoPi);
            continue;
        }

        const Vec3 n = s.hit.normal;
        const Vec3 heading = steered * Vec3(0, 0, 1);
        Vec3 fwd = heading - n * glm::dot(heading, n);
        const float fwdLen = glm::length(fwd);
        fwd = fwdLen > 1e-4f ? fwd / fwdLen : glm::normalize(glm::cross(steered * Vec3(1, 0, 0), n));
        const Vec3 side = glm::cross(n, fwd);

        const btVector3 rel = toBt(s.hit.point) - t.getOrigin();
        const float share = totalLoad > 0.0f ? s.load / totalLoad : 0.0f;
        WheelStepInput in;
        in.load = s.load;
        in.groundSpeed = glm::dot(s.contactVelocity, fwd);
        in.lateralSpeed = glm::dot(s.contactVelocity, side);
        const Vec3 contactAccel = linearAccel + glm::cross(angularAccel, fromBt(rel));
        in.groundAccel = glm::dot(contactAccel, fwd);
        in.lateralAccel = glm::dot(contactAccel, side);
        in.omega = s.omega;
        in.radius = radius;
        in.inertia = inertia;
        in.motorTorque = w->motorTorque;
        in.motorSpeedLimit = w->motorSpeedLimit;
        in.brakeTorque = w->brakeTorque;
        // Along the heading the wheels of a car push together: each moves its share of the whole mass.
        in.massForward = bodyMass * share;
        in.massSideways = contactMass(rb, rel, toBt(side), share);
        in.surfaceGrip = s.groundGrip;
        in.dt = dt;
        const WheelStepResult r = stepWheelTyre(w->tyre, in);

        s.omega = r.omega;
        s.spinAngle = std::fmod(s.spinAngle + s.omega * dt, kTwoPi);
        s.hit.forwardDir = fwd;
        s.hit.sidewaysDir = side;
        s.hit.forwardSlip = r.slipRatio;
        s.hit.sidewaysSlip = r.slipAngle;
        s.hit.forwardForce = r.longitudinal;
        s.hit.sidewaysForce = r.lateral;

        // The tyre pushes along the ground, at the hub raised by forceAppPointDistance.
        const Vec3 hub = s.origin - up * (std::max(w->suspensionDistance, 0.0f) - s.compression);
        const Vec3 tyreForce = fwd * r.longitudinal + side * r.lateral;
        rb.applyForce(toBt(tyreForce), toBt(hub + up * w->forceAppPointDistance) - t.getOrigin());
        if (btRigidBody* g = const_cast<btRigidBody*>(btRigidBody::upcast(s.groundObject)); g && !g->isStaticOrKinematicObject()) {
            g->applyForce(toBt(-(tyreForce + up * s.hit.force)), toBt(s.hit.point) - g->getWorldTransform().getOrigin());
            g->activate(true);
        }
    }
}

}  // namespace detail

}  // namespace engine
