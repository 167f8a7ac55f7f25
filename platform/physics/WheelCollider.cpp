#include "platform/physics/WheelCollider.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "platform/physics/Collider.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/Rigidbody.h"
#include "platform/physics/SurfaceGrip.h"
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

// Solves the n × n system m · f = rhs in place (m symmetric positive
// definite, row-major): Gaussian elimination without pivoting, which such a
// matrix does not need. rhs becomes f.
void solveSymmetric(float* m, float* rhs, size_t n) {
    for (size_t k = 0; k < n; ++k) {
        const float pivot = m[k * n + k];
        for (size_t i = k + 1; i < n; ++i) {
            const float factor = m[i * n + k] / pivot;
            if (factor == 0.0f) continue;
            for (size_t j = k; j < n; ++j) m[i * n + j] -= factor * m[k * n + j];
            rhs[i] -= factor * rhs[k];
        }
    }
    for (size_t k = n; k-- > 0;) {
        float sum = rhs[k];
        for (size_t j = k + 1; j < n; ++j) sum -= m[k * n + j] * rhs[j];
        rhs[k] = sum / m[k * n + k];
    }
}

// The suspension forces of the wheels on the ground (ws.wheelScratch), into
// each wheel's hit.force. They are solved together and implicitly: each
// spring and damper pushes with the force it has at the end of the step
// (backward Euler), and the body's answer to all of them at once (its mass
// and its turning, from every wheel) is part of the solve. So a stiff spring,
// a strong damper or the bump stop cannot make a light body ring, hop or
// launch at 50 steps a second. A spring never pulls: a wheel whose force would
// come out negative gives none, and the others are solved again without it.
void solveSuspension(WorldState& ws, Rigidbody& body, const Vec3& gravity, float dt) {
    const std::vector<WheelCollider*>& wheels = ws.wheelScratch;
    const size_t n = wheels.size();
    if (n == 0) return;
    btRigidBody& rb = *body.state().body;
    if (body.isKinematic() || !(rb.getInvMass() > 0.0f)) {
        // A body moved by code does not answer its springs: each pushes as it stands.
        for (WheelCollider* w : wheels) {
            WheelState& s = w->state();
            s.hit.force = std::max(s.springForce + std::max(w->suspensionSpring.damper, 0.0f) * s.compressionSpeed, 0.0f);
        }
        return;
    }
    const btVector3 com = rb.getWorldTransform().getOrigin();
    const float invMass = rb.getInvMass();
    const btMatrix3x3& invInertia = rb.getInvInertiaTensorWorld();
    // What the body does over the step without its springs: gravity and the forces game code added.
    const btVector3 accel = rb.getTotalForce() * invMass + toBt(gravity);
    const btVector3 angularAccel = invInertia * rb.getTotalTorque();

    // Per wheel: the push direction (up), its turning lever (hub × up), the
    // spring's softness 1 / (k dt + c) and the right-hand side.
    std::vector<float>& buf = ws.solveScratch;
    buf.assign(n * 14 + 2 * n * n, 0.0f);
    float* row = buf.data();     // 12 per wheel: up, lever, inertia × lever, softness, rhs, pushing
    float* full = row + n * 12;  // the system, n × n
    float* part = full + n * n;  // the system of the wheels still pushing
    float* force = part + n * n; // (N) per wheel
    float* rhs = force + n;      // of the wheels still pushing
    std::vector<size_t>& index = ws.indexScratch;
    for (size_t i = 0; i < n; ++i) {
        const WheelState& s = wheels[i]->state();
        const btVector3 up = toBt(s.rotation * Vec3(0, 1, 0));
        const btVector3 lever = (toBt(s.hub) - com).cross(up);
        const btVector3 turned = invInertia * lever;
        const float d = s.stiffness * dt + std::max(wheels[i]->suspensionSpring.damper, 0.0f);
        float* r = row + i * 12;
        for (int c = 0; c < 3; ++c) {
            r[c] = up[c];
            r[3 + c] = lever[c];
            r[6 + c] = turned[c];
        }
        // The compression speed at the end of the step without the springs.
        const float predicted = s.compressionSpeed - dt * (up.dot(accel) + lever.dot(angularAccel));
        r[9] = d > 1e-6f ? 1.0f / d : 0.0f;
        r[10] = d > 1e-6f ? s.springForce / d + predicted : 0.0f;
        r[11] = d > 1e-6f ? 1.0f : 0.0f;
    }
    for (size_t i = 0; i < n; ++i) {
        const float* a = row + i * 12;
        for (size_t j = 0; j < n; ++j) {
            const float* b = row + j * 12;
            // How fast hub i moves along its travel per newton at hub j.
            const float response = invMass * (a[0] * b[0] + a[1] * b[1] + a[2] * b[2]) +
                                   (a[3] * b[6] + a[4] * b[7] + a[5] * b[8]);
            full[i * n + j] = dt * response + (i == j ? a[9] : 0.0f);
        }
    }

    for (size_t round = 0; round <= 2 * n; ++round) {
        index.clear();
        for (size_t i = 0; i < n; ++i)
            if (row[i * 12 + 11] != 0.0f) index.push_back(i);
        const size_t m = index.size();
        for (size_t a = 0; a < m; ++a) {
            for (size_t b = 0; b < m; ++b) part[a * m + b] = full[index[a] * n + index[b]];
        }
        for (size_t a = 0; a < m; ++a) rhs[a] = row[index[a] * 12 + 10];
        if (m > 0) solveSymmetric(part, rhs, m);
        std::fill(force, force + n, 0.0f);
        for (size_t a = 0; a < m; ++a) force[index[a]] = rhs[a];
        // The most negative force leaves; else a wheel left out that would push comes back.
        size_t worst = n;
        float most = 0.0f;
        for (size_t i = 0; i < n; ++i) {
            if (row[i * 12 + 11] != 0.0f && force[i] < most) {
                most = force[i];
                worst = i;
            }
        }
        if (worst < n) {
            row[worst * 12 + 11] = 0.0f;
            continue;
        }
        size_t best = n;
        float push = 0.0f;
        for (size_t i = 0; i < n; ++i) {
            const float* r = row + i * 12;
            if (r[11] != 0.0f || !(r[9] > 0.0f)) continue;
            float sum = r[10];
            for (size_t j = 0; j < n; ++j) sum -= (full[i * n + j] - (i == j ? r[9] : 0.0f)) * force[j];
            const float would = sum / r[9];
            if (would > push) {
                push = would;
                best = i;
            }
        }
        if (best == n || round == 2 * n) break;
        row[best * 12 + 11] = 1.0f;
    }
    for (size_t i = 0; i < n; ++i) wheels[i]->state().hit.force = std::max(force[i], 0.0f);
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

    // Pass 1: rays, and where each suspension stands.
    std::vector<WheelCollider*>& onGround = ws.wheelScratch;
    onGround.clear();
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
        rayTestExact(ws, from, to, ray);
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

        // The spring pushes from where it is relaxed, never pulling; past the
        // end of its travel the bump stop (ten times as stiff) takes over.
        const JointSpring& spring = w->suspensionSpring;
        const float rate = std::max(spring.spring, 0.0f);
        s.springForce = rate * (compression - std::clamp(spring.targetPosition, 0.0f, 1.0f) * travel) + 10.0f * rate * bottomed;
        s.stiffness = bottomed > 0.0f ? 11.0f * rate : rate;
        s.compressionSpeed = -glm::dot(hubVelocity - groundVelocity, up);

        s.grounded = true;
        s.compression = compression;
        s.groundObject = ray.m_collisionObject;
        s.contactVelocity = fromBt(rb.getVelocityInLocalPoint(toBt(point) - t.getOrigin())) - groundVelocity;
        Collider* hitCollider = colliderOfHit(ray.m_collisionObject, ray.childIndex);
        const Surface surface = hitCollider ? hitCollider->surfaceAt(point) : Surface::Asphalt;
        const SurfaceGrip& underfoot = surfaceGrip(surface);
        s.groundGrip = (hitCollider ? std::max(hitCollider->tyreGrip, 0.0f) : 1.0f) * underfoot.grip;
        s.groundDrag = underfoot.rollingDrag;
        s.hit = WheelHit{};
        s.hit.collider = hitCollider;
        s.hit.surface = surface;
        s.hit.grip = s.groundGrip;
        s.hit.point = point;
        s.hit.normal = normal;
        // The suspension pushes along the wheel's travel at the hub.
        s.hub = s.origin - up * (travel - compression);
        onGround.push_back(w);
    }

    // Pass 2: the suspension forces, all wheels of the body together.
    solveSuspension(ws, body, gravity, dt);
    float totalLoad = 0.0f;
    for (WheelCollider* w : onGround) {
        WheelState& s = w->state();
        const Vec3 up = s.rotation * Vec3(0, 1, 0);
        s.load = s.hit.force * std::max(glm::dot(up, s.hit.normal), 0.0f);
        totalLoad += s.load;
        if (dynamic && s.hit.force > 0.0f) rb.applyForce(toBt(up * s.hit.force), toBt(s.hub) - t.getOrigin());
    }

    // What the body will do this step from what is already known (gravity,
    // the springs, the forces game code added), so that a tyre holding the
    // car still holds it exactly.
    const float bodyMass = rb.getInvMass() > 0.0f ? 1.0f / rb.getInvMass() : 0.0f;
    const Vec3 linearAccel = fromBt(rb.getTotalForce()) * rb.getInvMass() + gravity;
    const Vec3 angularAccel = fromBt(rb.getInvInertiaTensorWorld() * rb.getTotalTorque());

    // Pass 3: tyres, and every force on the body.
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
        // Loose ground gives way under the tyre: it drags at the wheel like a light brake.
        in.brakeTorque = std::max(w->brakeTorque, 0.0f) + s.groundDrag * s.load * radius;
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
        const Vec3 tyreForce = fwd * r.longitudinal + side * r.lateral;
        rb.applyForce(toBt(tyreForce), toBt(s.hub + up * w->forceAppPointDistance) - t.getOrigin());
        if (btRigidBody* g = const_cast<btRigidBody*>(btRigidBody::upcast(s.groundObject)); g && !g->isStaticOrKinematicObject()) {
            g->applyForce(toBt(-(tyreForce + up * s.hit.force)), toBt(s.hit.point) - g->getWorldTransform().getOrigin());
            g->activate(true);
        }
    }
}

}  // namespace detail

}  // namespace engine
