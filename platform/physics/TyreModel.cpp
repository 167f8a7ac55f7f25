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

namespace {

// The share of the peak force along the wheel's heading at normalised slips
// x (along the heading) and y (sideways): the friction ellipse's x part.
float alongShare(const TyreSettings& t, float x, float y) {
    const float rho = std::sqrt(x * x + y * y);  // slips are far from overflowing
    return rho > 0.0f ? tyreFrictionCurve(t, rho) * x / rho : 0.0f;
}

// The slip a wheel ends the step with. With x the normalised slip at the end
// of the step, the spin and the car's speed both answer the tyre's force
// (backward Euler), which leaves one equation in x:
//     x + q · alongShare(x, y) = xFree
// where xFree is the slip the wheel would reach with no tyre force (motor and
// brake alone) and q how much the peak force changes the slip in one step.
// A root lies between 0 and xFree. Past the grip peak the force falls off, so
// there may be three: rolling, and sliding (locked or spinning). The root
// taken is the one the wheel reaches from the slip it has (x0): a rolling
// wheel keeps rolling while a root near its slip exists, and a sliding wheel
// keeps sliding until the brake or the motor lets go enough. The search
// marches from x0 towards the root and then closes in on it by regula falsi
// (Illinois), a fixed number of steps at most, so runs are the same every time.
float solveSlip(const TyreSettings& t, float y, float q, float xFree, float x0) {
    const auto g = [&](float x) { return x + q * alongShare(t, x, y) - xFree; };
    const float lo = std::min(0.0f, xFree);
    const float hi = std::max(0.0f, xFree);
    if (!(hi > lo)) return 0.0f;
    float xa = std::clamp(x0, lo, hi);
    float ga = g(xa);
    if (ga == 0.0f) return xa;
    // Downhill of g: towards lo when g > 0, where g(lo) < 0 (and the other way round).
    const float dir = ga > 0.0f ? -1.0f : 1.0f;
    const float end = dir < 0.0f ? lo : hi;
    float step = 0.25f;
    float xb = xa;
    float gb = ga;
    for (int i = 0; i < 40; ++i) {
        xb = xa + dir * step;
        if ((xb - end) * dir >= 0.0f) {
            xb = end;
            gb = g(xb);
            break;
        }
        gb = g(xb);
        if ((gb > 0.0f) != (ga > 0.0f)) break;
        xa = xb;
        ga = gb;
        step *= 1.6f;
    }
    if (gb == 0.0f) return xb;
    if ((gb > 0.0f) == (ga > 0.0f)) return xb;  // only at the end of the range, where g is 0 to rounding
    // Regula falsi, Illinois variant: the bracket [xa, xb] shrinks to the root.
    int side = 0;
    for (int i = 0; i < 30; ++i) {
        const float x = (xa * gb - xb * ga) / (gb - ga);
        const float gx = g(x);
        if (gx == 0.0f || std::fabs(xb - xa) < 1e-6f * (1.0f + std::fabs(x))) return x;
        if ((gx > 0.0f) == (gb > 0.0f)) {
            xb = x;
            gb = gx;
            if (side == -1) ga *= 0.5f;
            side = -1;
        } else {
            xa = x;
            ga = gx;
            if (side == 1) gb *= 0.5f;
            side = 1;
        }
    }
    return (xa * gb - xb * ga) / (gb - ga);
}

}  // namespace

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

    const float refSpeed = std::max(std::fabs(v), kSlowSpeed);
    out.slipAngle = std::atan2(vl, refSpeed) * (180.0f / std::numbers::pi_v<float>);
    const float y = out.slipAngle / t.peakSlipAngle;

    // (m/s) the slip speed of one unit of normalised slip.
    const float slipUnit = refSpeed * t.peakSlipRatio;
    // The ground speed at the end of the step before the tyre acts (gravity along a slope).
    const float vPred = v + in.groundAccel * dt;
    // (m/s per N) how much one newton of tyre force over the step changes the
    // slip speed: it slows the spin and pushes the car.
    const float k = (r * r / inertia + 1.0f / mX) * dt;
    const float x0 = (r * in.omega - v) / slipUnit;

    // The wheel turning in direction dir with the brake's full hold against
    // it: its end slip, force and spin.
    float x = 0.0f;
    float fx = 0.0f;
    float omegaN = omega1;
    const auto turning = [&](float dir) {
        const float brake = brakeImpulse * dir;
        const float xFree = (r * (omega1 - brake / inertia) - vPred) / slipUnit;
        x = solveSlip(t, y, k * peak / slipUnit, xFree, x0);
        fx = peak * alongShare(t, x, y);
        omegaN = omega1 - (r * fx * dt + brake) / inertia;
    };

    bool locked = false;
    const float spin = omega1 != 0.0f ? sgn(omega1) : sgn(vPred);
    if (brakeImpulse > 0.0f) {
        bool tryLock = spin == 0.0f;
        if (!tryLock) {
            turning(spin);
            tryLock = omegaN * spin < 0.0f;  // the brake would turn the wheel back: it stops it
        }
        if (tryLock) {
            // Locked: the tyre slides at the ground speed; at walking pace it
            // holds like static friction; never more than stops the car.
            const float xl = (-v / refSpeed) / t.peakSlipRatio;
            const float rho = std::hypot(xl, y);
            const float moving = std::clamp(std::fabs(v) / kSlowSpeed, 0.0f, 1.0f);
            const float sliding = peak * tyreFrictionCurve(t, rho);
            const float slidingX = rho > 0.0f ? sliding * std::fabs(xl) / rho : peak;
            const float availX = peak + (slidingX - peak) * moving;
            const float stop = -vPred * mX / dt;
            const float lockForce = std::clamp(stop, -availX, availX);
            // What the brake must take out of the spin to hold the wheel still.
            const float need = inertia * omega1 - r * lockForce * dt;
            bool hold = std::fabs(need) <= brakeImpulse;
            if (!hold) {
                // The road turns the wheel against the brake.
                turning(sgn(need));
                hold = omegaN * sgn(need) < 0.0f;
            }
            if (hold) {
                locked = true;
                x = xl;
                fx = lockForce;
                omegaN = 0.0f;
            }
        }
    } else {
        turning(1.0f);
    }
    if (!locked && motorOn && omegaN * motorDir > limit) {
        // Held at the motor's limit: the spin is known, the slip follows from
        // the car's speed alone, maybe back within the grip.
        omegaN = motorDir * limit;
        const float xFree = (r * omegaN - vPred) / slipUnit;
        x = solveSlip(t, y, (dt / mX) * peak / slipUnit, xFree, x0);
        fx = peak * alongShare(t, x, y);
    }

    // Sideways: the curve at the combined slip; static friction when nearly
    // standing; never more than stops the sideways motion in this step.
    const float rhoAll = std::hypot(x, y);
    float fy = rhoAll > 0.0f ? -peak * tyreFrictionCurve(t, rhoAll) * y / rhoAll * t.lateralGrip : 0.0f;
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
    out.locked = locked;
    out.slipRatio = x * t.peakSlipRatio;
    out.combinedSlip = rhoAll;
    return out;
}

}  // namespace engine
