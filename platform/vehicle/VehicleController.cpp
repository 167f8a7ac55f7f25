#include "platform/vehicle/VehicleController.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <numbers>
#include <vector>

#include "platform/physics/Collider.h"
#include "platform/physics/Rigidbody.h"
#include "platform/physics/WheelCollider.h"
#include "platform/time/Time.h"

namespace engine {

namespace {

constexpr float kRadToDeg = 180.0f / std::numbers::pi_v<float>;
// (m/s) below this the car is taken as standing: its slip angle reads 0.
constexpr float kStandingSpeed = 0.1f;
// The share of the rear tyres' grip the foot brake may use on the rear pair.
constexpr float kRearBrakeHold = 0.85f;
constexpr float kGravity = 9.81f;  // (m/s²)
// And on the front pair: just short of what its tyres hold (a wheel asked
// for exactly the peak may tip over it and lock), so that a stronger brake
// stops sooner, at the tyres' peak, rather than locking the front wheels.
constexpr float kFrontBrakeHold = 0.95f;

// --- a slide asked for with the hand brake ---
// (m/s) above this a pulled hand brake asks for a slide.
constexpr float kSlideAskSpeed = 3.0f;
// (degrees) an asked slide is over once the car has run below this slip
// angle for kSlideOverTime (s), or has slowed below kSlideAskSpeed / 2.
constexpr float kSlideOverAngle = 6.0f;
constexpr float kSlideOverTime = 0.3f;
// (degrees) during an asked slide the steering assist counter-steers only
// the part of the slide beyond this angle: it catches a spin, not the slide.
constexpr float kHeldSlideAngle = 35.0f;
// The hand-brake turn: full lock asks for a slide of kHandbrakeSlide
// (degrees); the body's turning is changed by at most kHandbrakeYawAccel
// (rad/s²), by kHandbrakeGain (rad/s² per radian short of the slide) less
// kHandbrakeDamping (per s) × how fast the slide grows (rad/s), so it
// settles there rather than swinging the car round; it acts in full from
// kHandbrakeFullSpeed (m/s) and fades in from kSlideAskSpeed.
constexpr float kHandbrakeSlide = 34.0f;
constexpr float kHandbrakeYawAccel = 6.0f;
constexpr float kHandbrakeGain = 40.0f;
constexpr float kHandbrakeDamping = 8.0f;
constexpr float kHandbrakeFullSpeed = 8.0f;
// (m/s) above this the slide asked for shrinks with the speed (to half).
constexpr float kHandbrakeFastSpeed = 15.0f;
// The spin guard of an asked slide: past kGuardFrom (degrees), in full
// kGuardSpan further, a growing slide's turning is slowed by kGuardDamping
// (rad/s² per rad/s of growth).
constexpr float kGuardFrom = 20.0f;
constexpr float kGuardSpan = 20.0f;
constexpr float kGuardDamping = 6.0f;
// Let go of everything in an asked slide, the slide is eased out: the body's
// turning is changed against it by kLetGoGain (rad/s² per radian of slide)
// plus kLetGoDamping (per s) × how fast it grows, at most kLetGoYawAccel (rad/s²).
constexpr float kLetGoGain = 6.0f;
constexpr float kLetGoDamping = 3.0f;
constexpr float kLetGoYawAccel = 3.0f;
// In drift mode the throttle keeps a driven rear wheel spinning through an
// asked slide: sliding, its tyre holds at most this share of its drive (and
// keeps at least kDriftModeLeastSlideGrip of its peak).
constexpr float kDriftModeSpin = 1.0f;
constexpr float kDriftModeLeastSlideGrip = 0.3f;
// (m/s) and they may spin at least this much faster than the car moves.
constexpr float kDriftModeDriveSlip = 15.0f;

float moveTowards(float from, float to, float step) {
    if (std::fabs(to - from) <= step) return to;
    return from + (to > from ? step : -step);
}

}  // namespace

Rigidbody* VehicleController::rigidbody() const { return m_body; }

WheelCollider* VehicleController::wheel(int index) const {
    if (index < 0 || index >= kWheelCount) return nullptr;
    return wheels[static_cast<size_t>(index)].get();
}

void VehicleController::onCreate() { findParts(); }

void VehicleController::findParts() {
    m_body = object().getComponent<Rigidbody>();
    const bool anySet = std::any_of(wheels.begin(), wheels.end(), [](const Ref<WheelCollider>& w) { return bool(w); });
    if (anySet) return;
    std::vector<WheelCollider*> found;
    object().getComponentsInChildren<WheelCollider>(found, true);
    for (size_t i = 0; i < found.size() && i < wheels.size(); ++i) wheels[i] = found[i];
}

float VehicleController::speed() const {
    if (!m_body) return 0.0f;
    return glm::dot(m_body->velocity(), object().forward());
}

float VehicleController::speedKmh() const { return m_body ? glm::length(m_body->velocity()) * 3.6f : 0.0f; }

float VehicleController::slipAngleDegrees() const {
    if (!m_body) return 0.0f;
    // In the car's ground plane: bouncing on the springs, falling or
    // climbing is no slide.
    const Vec3 v = m_body->velocity();
    const float along = glm::dot(v, object().forward());
    const float across = glm::dot(v, object().right());
    if (along * along + across * across <= kStandingSpeed * kStandingSpeed) return 0.0f;  // a creep has no direction
    return std::atan2(std::fabs(across), along) * kRadToDeg;
}

int VehicleController::groundedWheelCount() const {
    int n = 0;
    for (int i = 0; i < kWheelCount; ++i) {
        if (const WheelCollider* w = wheel(i); w && w->isGrounded()) ++n;
    }
    return n;
}

void VehicleController::reset() {
    SceneObject& obj = object();
    const Vec3 f = obj.forward();
    const float heading = std::atan2(f.x, f.z);
    obj.setWorldPose(obj.worldPosition() + Vec3(0.0f, resetLift, 0.0f), glm::angleAxis(heading, Vec3(0, 1, 0)));
    if (m_body) {
        m_body->setVelocity(Vec3(0.0f));
        m_body->setAngularVelocity(Vec3(0.0f));
    }
    for (int i = 0; i < kWheelCount; ++i) {
        if (WheelCollider* w = wheel(i)) {
            w->setAngularVelocity(0.0f);
            w->steerAngle = 0.0f;
        }
    }
    m_steer = 0.0f;
    m_state.steerAngle = 0.0f;
    m_state.slideAsked = false;
    m_straightFor = 0.0f;
    m_lastSlide = 0.0f;
}

void VehicleController::updateSlideAsked(float handbrake, float groundSpeed, float dt) {
    if (handbrake > 0.5f && groundSpeed > kSlideAskSpeed && m_state.groundedWheels > 0) {
        m_state.slideAsked = true;
        m_straightFor = 0.0f;
        return;
    }
    if (!m_state.slideAsked) return;
    m_straightFor = m_state.slipAngle < kSlideOverAngle ? m_straightFor + dt : 0.0f;
    if (m_straightFor >= kSlideOverTime || groundSpeed < 0.5f * kSlideAskSpeed) {
        m_state.slideAsked = false;
        m_straightFor = 0.0f;
    }
}

void VehicleController::guideSlide(float handbrake, float forwardSpeed, float slideRight, bool letGo, const Vec3& up,
                                   float dt) {
    const float lastSlide = m_lastSlide;
    m_lastSlide = slideRight;
    if (m_state.groundedWheels < 2 || forwardSpeed <= kSlideAskSpeed) return;
    const float fast = std::clamp((forwardSpeed - kSlideAskSpeed) / (kHandbrakeFullSpeed - kSlideAskSpeed), 0.0f, 1.0f);
    // (rad/s) how fast the slide grows to the right of the nose. A slide to
    // the left grows as the car turns right: + about the up axis.
    const float rate = (slideRight - lastSlide) / kRadToDeg / std::max(dt, 1e-4f);
    const float steer = std::clamp(steerInput, -1.0f, 1.0f);
    float accel = 0.0f;  // (rad/s²) about the up axis
    if (handbrake > 0.0f && steer != 0.0f) {
        // The hand-brake turn: a turn to the right swings the tail out to
        // the left, so the car slides to the left of its nose. Towards the
        // slide asked for (less of it at speed, where a slide is harder to
        // catch), its growth damped, so the car settles there.
        const float side = steer > 0.0f ? -1.0f : 1.0f;
        const float atSpeed = std::clamp(kHandbrakeFastSpeed / forwardSpeed, 0.5f, 1.0f);
        const float wanted = std::fabs(steer) * kHandbrakeSlide * atSpeed;
        const float push = kHandbrakeGain * (wanted - side * slideRight) / kRadToDeg - kHandbrakeDamping * side * rate;
        accel = -side * std::clamp(push, -kHandbrakeYawAccel, kHandbrakeYawAccel) * handbrake;
    } else if (m_state.slideAsked) {
        const float side = slideRight > 0.0f ? 1.0f : -1.0f;
        const float growing = side * rate;
        if (letGo) {
            // Let go of everything: the slide is eased out, so the car comes
            // out of it however evenly its tyres are balanced.
            const float push = kLetGoGain * std::fabs(slideRight) / kRadToDeg + kLetGoDamping * growing;
            accel = side * std::clamp(push, 0.0f, kLetGoYawAccel);
        } else {
            // The spin guard: a deep slide that keeps growing is slowed, so a
            // driver on keys has the time to catch it; one that shrinks is left alone.
            const float deep = std::clamp((std::fabs(slideRight) - kGuardFrom) / kGuardSpan, 0.0f, 1.0f);
            if (growing > 0.0f) accel = side * std::min(kGuardDamping * growing * deep, kHandbrakeYawAccel);
        }
    }
    if (accel != 0.0f) m_body->addTorque(up * (accel * fast), ForceMode::Acceleration);
}

void VehicleController::fixedUpdate() {
    if (!m_body) findParts();  // a body added after the controller
    if (!m_body) return;
    const VehicleSettings s = settings.forPhysics();
    const float dt = Time::deltaTime();
    SceneObject& obj = object();
    const Quat rot = obj.worldRotation();
    const Vec3 fwd = rot * Vec3(0, 0, 1);
    const Vec3 right = rot * Vec3(1, 0, 0);
    const Vec3 up = rot * Vec3(0, 1, 0);
    const Vec3 vel = m_body->velocity();
    const float forwardSpeed = glm::dot(vel, fwd);

    m_state.forwardSpeed = forwardSpeed;
    m_state.slipAngle = slipAngleDegrees();
    m_state.groundedWheels = groundedWheelCount();
    m_state.tractionControlActing = false;
    m_state.brakeAssistActing = false;
    const float handbrakeAmount = std::clamp(handbrakeInput, 0.0f, 1.0f);
    updateSlideAsked(handbrakeAmount, glm::length(vel - up * glm::dot(vel, up)), dt);
    const bool slideAsked = m_state.slideAsked;

    // Steering: the wheels turn towards the input at steerSpeed; the assist
    // takes lock away at speed and steers against a slide.
    float target = std::clamp(steerInput, -1.0f, 1.0f) * s.maxSteerAngle;
    // In a slide the driver asked for and steers through, the lock stays
    // whole (it is what holds the slide) and only a slide beyond
    // kHeldSlideAngle is steered against; hands off, it catches the slide.
    const bool holding = slideAsked && (steerInput != 0.0f || handbrakeAmount > 0.0f);
    if (s.steeringAssist && s.steeringAssistRatio > 0.0f) {
        if (!holding) target /= 1.0f + s.steeringAssistRatio * std::fabs(forwardSpeed) / 20.0f;
        if (forwardSpeed > 2.0f) {
            float slide = std::atan2(glm::dot(vel, right), forwardSpeed) * kRadToDeg;
            if (holding) slide -= std::clamp(slide, -kHeldSlideAngle, kHeldSlideAngle);
            target += 1.5f * s.steeringAssistRatio * slide;
        }
        target = std::clamp(target, -s.maxSteerAngle, s.maxSteerAngle);
    }
    m_steer = moveTowards(m_steer, target, s.steerSpeed * dt);
    m_state.steerAngle = m_steer;

    // Drive: the force falls from full at standstill to nothing at top speed
    // (forceCurveShape holds it up for longer), by the car's speed over the
    // ground, so a wheel that spins up keeps its push; the driven wheels may
    // spin no more than maxDriveSlip faster than the car moves.
    const float throttle = std::clamp(throttleInput, -1.0f, 1.0f);
    const float dir = throttle > 0.0f ? 1.0f : (throttle < 0.0f ? -1.0f : 0.0f);
    const float topSpeed = dir >= 0.0f ? s.maxSpeedForward : s.maxSpeedReverse;
    const float driveForce = s.maxDriveForce * 1000.0f * std::clamp(driveFactor, 0.0f, 1.0f) * std::fabs(throttle);
    const float brake = std::clamp(brakeInput, 0.0f, 1.0f) * s.maxBrakeForce * 1000.0f;
    const float handbrake = handbrakeAmount * s.handbrakeForce * 1000.0f;
    float totalDrive = 0.0f;
    float drivenSpeed = 0.0f;
    float drivenShare = 0.0f;

    for (int i = 0; i < kWheelCount; ++i) {
        WheelCollider* w = wheel(i);
        if (!w) continue;
        const bool front = i < 2;
        const TyreSettings& tyre = front ? s.frontTyres : s.rearTyres;
        w->tyre = tyre;
        w->steerAngle = front ? m_steer : 0.0f;
        const float r = std::max(w->radius, 0.05f);
        WheelHit hit;
        const bool grounded = w->getGroundHit(hit);
        const float driveShare = front ? s.driveBalance * 0.5f : (1.0f - s.driveBalance) * 0.5f;

        float motor = 0.0f;
        float limit = std::numeric_limits<float>::infinity();
        if (dir != 0.0f && driveShare > 0.0f && topSpeed > 0.0f) {
            const float ground = std::max(forwardSpeed * dir, 0.0f);  // in the drive's direction
            const float x = std::clamp(ground / topSpeed, 0.0f, 1.0f);
            float force = driveForce * driveShare * (1.0f - x) / (1.0f - s.forceCurveShape * x);
            // The hand brake declutches the rear pair: the drive would
            // otherwise hold the wheels it is meant to lock turning.
            if (!front) force *= 1.0f - handbrakeAmount;
            // Drift mode: through an asked slide the throttle keeps the driven
            // rear wheels spinning, however weak the engine is for its tyres:
            // sliding, they hold no more than the drive can turn them against.
            if (s.driftMode && slideAsked && !front && dir > 0.0f && grounded && force > 0.0f) {
                const float holds = tyre.grip * hit.grip * hit.force;
                if (holds > 0.0f) {
                    const float spinnable = kDriftModeSpin * force / holds;
                    w->tyre.slideGrip = std::clamp(spinnable, kDriftModeLeastSlideGrip, tyre.slideGrip);
                }
            }
            float allowedSlip = s.maxDriveSlip;
            // Going forwards, unless the car is sliding already (a slide asked
            // for with the hand brake, or past its rear tyres' peak slip
            // angle, which the spinning wheels then hold), a driven wheel
            // spins no faster than its tyre's peak slip: the drive puts down
            // all the grip there is and no more, so an engine stronger than
            // the tyres pulls at their peak, and a wheel that left the ground
            // (a drop, a bump) does not land spinning and stay spinning.
            // (m/s) that slip, and what the car gains in the step at the tyre's grip.
            const float peakSlip =
                tyre.peakSlipRatio * std::max(std::fabs(forwardSpeed), 1.0f) + tyre.grip * kGravity * dt;
            if (dir > 0.0f && !slideAsked && m_state.slipAngle < s.rearTyres.peakSlipAngle)
                allowedSlip = std::min(allowedSlip, peakSlip);
            // In drift mode the wheels may spin freely through an asked slide.
            if (s.driftMode && slideAsked) allowedSlip = std::max(allowedSlip, kDriftModeDriveSlip);
            // Traction control keeps the wheels from spinning, except through
            // a slide the driver asked for, which spinning wheels hold.
            if (s.tractionControl && s.tractionControlRatio > 0.0f && !slideAsked) {
                const float gripSlip = 1.5f * tyre.peakSlipRatio * std::max(std::fabs(forwardSpeed), 1.0f);
                allowedSlip += (std::min(gripSlip, allowedSlip) - allowedSlip) * s.tractionControlRatio;
                const float slip = hit.forwardSlip * dir;
                if (grounded && slip > tyre.peakSlipRatio) {
                    const float excess = std::clamp((slip - tyre.peakSlipRatio) / tyre.peakSlipRatio, 0.0f, 1.0f);
                    force *= 1.0f - s.tractionControlRatio * excess;
                    m_state.tractionControlActing = true;
                }
            }
            motor = dir * force * r;
            limit = std::min(topSpeed, ground + allowedSlip) / r;
            totalDrive += force;
        }
        if (driveShare > 0.0f) {
            drivenSpeed += w->angularVelocity() * r * driveShare;
            drivenShare += driveShare;
        }
        w->motorTorque = motor;
        w->motorSpeedLimit = limit;

        // Brakes: shared by brakeBalance. The rear pair never takes more
        // than 85 % of what its tyres hold (a car's brake-force
        // distribution: a locked rear axle has no side grip and would swing
        // the car round), the front pair no more than 95 %, so a hard stop
        // brakes the fronts near their peak and the car runs straight. The
        // assist holds each wheel's torque towards what its tyre can take;
        // the hand brake holds the rear pair; engine drag off the throttle;
        // rolling resistance.
        const float brakeShare = front ? s.brakeBalance * 0.5f : (1.0f - s.brakeBalance) * 0.5f;
        float torque = brake * brakeShare * r;
        const float hold = grounded ? tyre.grip * hit.grip * hit.force * r : 0.0f;
        if (grounded) torque = std::min(torque, (front ? kFrontBrakeHold : kRearBrakeHold) * hold);
        if (s.brakeAssist && s.brakeAssistRatio > 0.0f && grounded && torque > hold) {
            torque += (hold - torque) * s.brakeAssistRatio;
            m_state.brakeAssistActing = true;
        }
        if (!front) torque += handbrake * 0.5f * r;
        if (dir == 0.0f && driveShare > 0.0f) torque += s.engineBrakeForce * 1000.0f * driveShare * r;
        if (grounded) torque += s.rollingResistance * hit.force * r;
        w->brakeTorque = torque;
    }
    m_state.driveForce = totalDrive;
    m_state.drivenWheelSpeed = drivenShare > 0.0f ? drivenSpeed / drivenShare : 0.0f;

    const bool letGo = throttle == 0.0f && steerInput == 0.0f && handbrakeAmount == 0.0f && brakeInput <= 0.0f;
    guideSlide(handbrakeAmount, forwardSpeed, std::atan2(glm::dot(vel, right), forwardSpeed) * kRadToDeg, letGo, up, dt);

    // Anti-roll bars: the more compressed side of an axle is pushed up, the other down.
    if (s.antiRoll > 0.0f) {
        for (int axle = 0; axle < 2; ++axle) {
            WheelCollider* l = wheel(axle * 2);
            WheelCollider* r = wheel(axle * 2 + 1);
            if (!l || !r) continue;
            const float stiffness = 0.5f * (l->suspensionSpring.spring + r->suspensionSpring.spring) * s.antiRoll;
            const float force = stiffness * (l->compression() - r->compression());
            if (l->isGrounded()) m_body->addForceAtPosition(up * force, l->mountPoint());
            if (r->isGrounded()) m_body->addForceAtPosition(-up * force, r->mountPoint());
        }
    }

    // Air: drag against the motion, downforce with the square of the speed.
    const float speedAbs = glm::length(vel);
    if (speedAbs > 0.0f) {
        m_body->addForce(-vel * (s.airDrag * speedAbs) - up * (s.downforce * forwardSpeed * forwardSpeed));
    }
}

void VehicleController::lateUpdate() {
    for (int i = 0; i < kWheelCount; ++i) {
        WheelCollider* w = wheel(i);
        SceneObject* visual = wheelVisuals[static_cast<size_t>(i)].get();
        if (!w || !visual) continue;
        Vec3 p;
        Quat q;
        if (visual->parent() == &w->object()) {
            // The usual case: the visual hangs from the wheel's own object.
            w->getLocalPose(p, q);
            visual->setLocalPosition(p);
            visual->setLocalRotation(q);
        } else {
            w->getWorldPose(p, q);
            visual->setWorldPose(p, q);
        }
    }
}

}  // namespace engine
