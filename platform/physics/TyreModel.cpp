#include "platform/physics/TyreModel.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace engine {

namespace {

// Below this speed (m/s) slips are measured against it instead of the
// ground speed, and the tyre turns into static friction as the car stops.
constexpr float kSlowSpeed = 1.0f;

float sgn(float x) { return x > 0.0f ? 1.0f : (x < 0.0f ? -1.0f : 0.0f); }

TyreSettings sane(const TyreSettings& t) {
    TyreSettings s = t;
    s.grip = std::clamp(std::isfinite(t.grip) ? t.grip : 1.0f, 0.0f, 3.0f);
    s.lateralGrip = std::clamp(std::isfinite(t.lateralGrip) ? t.lateralGrip : 1.0f, 0.0f, 2.0f);
    s.peakSlipRatio = std::clamp(std::isfinite(t.peakSlipRatio) ? t.peakSlipRatio : 0.1f, 0.02f, 1.0f);
    s.peakSlipAngle = std::clamp(std::isfinite(t.peakSlipAngle) ? t.peakSlipAngle : 7.0f, 1.0f, 45.0f);
    s.slideGrip = std::clamp(std::isfinite(t.slideGrip) ? t.slideGrip : 0.7f, 0.0f, 1.0f);
    s.slideStart = std::clamp(std::isfinite(t.slideStart) ? t.slideStart : 3.0f, 1.01f, 50.0f);
    return s;
}

}  // namespace

float tyreFrictionCurve(const TyreSettings& tyre, float rho) {
    rho = std::fabs(rho);
    if (rho <= 1.0f) return rho * (1.5f - 0.5f * rho * rho);
    const float start = std::max(tyre.slideStart, 1.01f);
    const float slide = std::clamp(tyre.slideGrip, 0.0f, 1.0f);
    if (rho >= start) return slide;
    const float s = (rho - 1.0f) / (start - 1.0f);
    return 1.0f + (slide - 1.0f) * s * s * (3.0f - 2.0f * s);
}

float tyreSlipForShare(float share) {
    share = std::clamp(share, 0.0f, 1.0f);
    // The root in [0, 1] of ρ³ − 3ρ + 2·share = 0.
    constexpr float kThird = 2.0f * std::numbers::pi_v<float> / 3.0f;
    return std::clamp(2.0f * std::cos(std::acos(-share) / 3.0f - kThird), 0.0f, 1.0f);
}

TyreForce tyreForces(const TyreSettings& tyreIn, float loadN, float slipRatio, float slipAngleDeg, float surfaceGrip) {
    const TyreSettings t = sane(tyreIn);
    TyreForce f;
    if (!(loadN > 0.0f)) return f;
    const float x = slipRatio / t.peakSlipRatio;
    const float y = std::clamp(slipAngleDeg, -90.0f, 90.0f) / t.peakSlipAngle;
    const float rho = std::hypot(x, y);
    f.combinedSlip = rho;
    if (rho <= 0.0f) return f;
    const float total = t.grip * std::max(surfaceGrip, 0.0f) * loadN * tyreFrictionCurve(t, rho);
    f.longitudinal = total * x / rho;
    f.lateral = -total * y / rho * t.lateralGrip;
    return f;
}

float motorSpin(float omega, float torque, float speedLimit, float inertia, float dt) {
    if (torque == 0.0f || !(inertia > 0.0f)) return omega;
    const float limit = std::max(speedLimit, 0.0f);
    const float pushed = omega + torque * dt / inertia;
    if (torque > 0.0f) return omega >= limit ? omega : std::min(pushed, limit);
    return omega <= -limit ? omega : std::max(pushed, -limit);
}

WheelStepResult stepWheelTyre(const TyreSettings& tyreIn, const WheelStepInput& in) {
    const TyreSettings t = sane(tyreIn);
    WheelStepResult out;
    const float dt = std::max(in.dt, 1e-5f);
    const float r = std::max(in.radius, 0.05f);
    const float inertia = std::max(in.inertia, 0.01f);
    const float mX = std::max(in.massForward, 1.0f);
    const float mY = std::max(in.massSideways, 1.0f);
    const float v = in.groundSpeed;
    const float vl = in.lateralSpeed;

    const float brakeImpulse = std::max(in.brakeTorque, 0.0f) * dt;  // (N m s) the brake's hold this step
    const float peak = t.grip * std::max(in.surfaceGrip, 0.0f) * std::max(in.load, 0.0f);
    if (!(peak > 0.0f)) {
        // Nothing to push against: the motor spins the wheel, the brake slows it towards rest.
        const float spun = motorSpin(in.omega, in.motorTorque, in.motorSpeedLimit, inertia, dt);
        const float slowed = std::max(std::fabs(spun) - brakeImpulse / inertia, 0.0f);
        out.omega = sgn(spun) * slowed;
        return out;
    }

    // The motor is a torque source with a speed limit: it pushes with all of
    // its torque while the spin is below the limit, and holds the spin at the
    // limit with what it takes (so the road can pull against it).
    const float motorDir = sgn(in.motorTorque);
    const float limit = std::max(in.motorSpeedLimit, 0.0f);
    const bool motorOn = motorDir != 0.0f && in.omega * motorDir < limit;
    const float omega1 = motorOn ? in.omega + in.motorTorque * dt / inertia : in.omega;
    const auto heldByMotor = [&](float w) { return motorOn && w * motorDir > limit ? motorDir * limit : w; };

    const float refSpeed = std::max(std::fabs(v), kSlowSpeed);
    out.slipAngle = std::atan2(vl, refSpeed) * (180.0f / std::numbers::pi_v<float>);
    const float y = out.slipAngle / t.peakSlipAngle;

    // The force that keeps the wheel rolling with the ground, with the brake
    // at full hold against the spin.
    // The ground speed at the end of the step before the tyre acts (gravity along a slope).
    const float vPred = v + in.groundAccel * dt;
    const float k = r * r / inertia + 1.0f / mX;
    const float spinSign = omega1 != 0.0f ? sgn(omega1) : sgn(vPred);
    const float brake = brakeImpulse * spinSign;
    const float rollForce = (r * omega1 - vPred - r * brake / inertia) / (dt * k);
    const float rollOmega = omega1 - (r * rollForce * dt + brake) / inertia;
    const bool brakeReverses = brakeImpulse > 0.0f && spinSign != 0.0f && rollOmega * spinSign < 0.0f;
    const float share = std::fabs(rollForce) / peak;

    float fx = 0.0f;
    float fy = 0.0f;
    float x = 0.0f;
    float omegaN = omega1;
    if (!brakeReverses && share <= 1.0f) {
        // Rolling: the slip is what carries the force, on the rising part of the curve.
        x = tyreSlipForShare(share) * sgn(rollForce);
        const float rho = std::hypot(x, y);
        const float total = peak * tyreFrictionCurve(t, rho);
        fx = rho > 0.0f ? total * x / rho : 0.0f;
        fy = rho > 0.0f ? -total * y / rho : 0.0f;
        omegaN = heldByMotor(omega1 - (r * fx * dt + brake) / inertia);
    } else {
        bool locked = false;
        if (brakeImpulse > 0.0f) {
            // Locked: the tyre slides at the ground speed; at walking pace it holds like static friction.
            const float xl = (-v / refSpeed) / t.peakSlipRatio;
            const float rho = std::hypot(xl, y);
            const float moving = std::clamp(std::fabs(v) / kSlowSpeed, 0.0f, 1.0f);
            const float sliding = peak * tyreFrictionCurve(t, rho);
            const float slidingX = rho > 0.0f ? sliding * std::fabs(xl) / rho : peak;
            const float availX = peak + (slidingX - peak) * moving;
            const float stop = -vPred * mX / dt;  // stops the car along the heading this step
            const float lockForce = std::clamp(stop, -availX, availX);
            const float need = inertia * omega1 - r * lockForce * dt;
            if (std::fabs(need) <= brakeImpulse) {
                locked = true;
                out.locked = true;
                x = xl;
                fx = lockForce;
                fy = rho > 0.0f ? -sliding * y / rho : 0.0f;
                omegaN = 0.0f;
            }
        }
        if (!locked) {
            // Spinning under power, or slipping under a brake that cannot hold it.
            const float sigma = rollForce != 0.0f ? sgn(rollForce) : 1.0f;
            const float guess = omega1 - (r * sigma * peak * dt + brake) / inertia;
            x = ((guess * r - v) / refSpeed) / t.peakSlipRatio;
            if (x * sigma < 1.0f) x = sigma;
            const float rho = std::hypot(x, y);
            const float total = peak * tyreFrictionCurve(t, rho);
            fx = total * x / rho;
            fy = -total * y / rho;
            omegaN = omega1 - (r * fx * dt + brake) / inertia;
            const float vN = vPred + fx * dt / mX;
            if ((omegaN * r - vN) * sigma < 0.0f) omegaN = vN / r;  // caught up with the road: rolls
            if (brakeImpulse > 0.0f && spinSign != 0.0f && omegaN * spinSign < 0.0f) omegaN = 0.0f;
            const float held = heldByMotor(omegaN);
            if (held != omegaN) {
                // Held at the motor's limit: the slip is what that spin makes, maybe back within the grip.
                omegaN = held;
                x = ((omegaN * r - v) / refSpeed) / t.peakSlipRatio;
                const float rhoHeld = std::hypot(x, y);
                const float totalHeld = peak * tyreFrictionCurve(t, rhoHeld);
                fx = rhoHeld > 0.0f ? totalHeld * x / rhoHeld : 0.0f;
                fy = rhoHeld > 0.0f ? -totalHeld * y / rhoHeld : 0.0f;
            }
        }
    }

    // Sideways: the curve at speed, static friction when nearly standing,
    // never more than stops the sideways motion in this step.
    fy *= t.lateralGrip;
    const float stopY = -(vl + in.lateralAccel * dt) * mY / dt;
    const float moving = std::clamp(std::hypot(v, vl) / kSlowSpeed, 0.0f, 1.0f);
    if (moving < 1.0f) {
        const float used = std::min(std::fabs(fx) / peak, 1.0f);
        const float availY = peak * t.lateralGrip * std::sqrt(1.0f - used * used);
        const float still = std::clamp(stopY, -availY, availY);
        fy = still + (fy - still) * moving;
    }
    fy = std::clamp(fy, std::min(0.0f, stopY), std::max(0.0f, stopY));

    out.longitudinal = fx;
    out.lateral = fy;
    out.omega = omegaN;
    out.slipRatio = x * t.peakSlipRatio;
    out.combinedSlip = std::hypot(x, y);
    return out;
}

}  // namespace engine
