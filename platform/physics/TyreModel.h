// The tyre model: how much force a tyre passes to the road for how much it
// slips. Slip is measured two ways, as in most driving models:
//   longitudinal slip ratio  κ = (wheel surface speed − ground speed) / |ground speed|
//   lateral slip angle       α = angle between the wheel's heading and its ground velocity
// Each is divided by its value at the peak force, and the two normalised
// slips are combined into one length ρ (a friction ellipse): the force rises
// steeply to the peak at ρ = 1, falls to the sliding asymptote by
// ρ = slideStart and stays there, and is shared between the two directions
// in proportion to their normalised slips. So a locked or spinning wheel
// (large κ) keeps little side grip: that is what lets a car be thrown into a
// drift with the hand brake or with power, and regain grip when the wheels
// roll again.
#pragma once

namespace engine {

struct TyreSettings {
    float grip = 1.0f;             // peak friction coefficient μ (force / load), [0.1, 3]
    float lateralGrip = 1.0f;      // side force scale relative to the peak, [0, 2]
    float peakSlipRatio = 0.10f;   // longitudinal slip ratio at the peak force, [0.02, 1]
    float peakSlipAngle = 7.0f;    // (degrees) lateral slip angle at the peak force, [1, 45]
    float slideGrip = 0.70f;       // share of the peak left when fully sliding, [0, 1]
    float slideStart = 3.0f;       // normalised slip at which the force reaches the sliding share, > 1
};

struct TyreForce {
    float longitudinal = 0.0f;  // (N) along the wheel's heading, + pushes the car forwards
    float lateral = 0.0f;       // (N) sideways, opposing the lateral slip
    float combinedSlip = 0.0f;  // normalised combined slip ρ (> 1: sliding)
};

// The friction curve: share of the peak force at normalised slip ρ >= 0.
// 0 at 0, rising with slope 1.5 to 1 at ρ = 1 (the extremum), easing down
// to slideGrip at ρ = slideStart (the asymptote) and flat beyond.
float tyreFrictionCurve(const TyreSettings& tyre, float rho);
// The normalised slip on the rising part of the curve that gives the share
// (0…1) of the peak force: the inverse of tyreFrictionCurve below ρ = 1.
float tyreSlipForShare(float share);

// Forces of a tyre under load (N) at a slip ratio and a slip angle (degrees,
// signed: + when the ground velocity points to the wheel's right); the
// surface grip scales the peak.
TyreForce tyreForces(const TyreSettings& tyre, float loadN, float slipRatio, float slipAngleDeg, float surfaceGrip = 1.0f);

// One physics step of a wheel on the ground: its spin under the motor, the
// brake and the road, and the tyre forces on the car. At 50 steps a second a
// tyre is far too stiff to integrate plainly (a wheel's slip settles within a
// few milliseconds), so the step is solved implicitly: the force is the one
// of the slip the wheel ends the step with, after the motor, the brake and
// that same force have acted on its spin and on the car (one equation in the
// slip, solved to rounding, with the lateral slip of the step in the friction
// ellipse). So a wheel whose demand fits in the grip, cornering or not, rolls
// with the slip that carries the demand, step after step (no spin-up, no
// lock, no jitter); a wheel asked for more slides, locking under a strong
// brake or spinning under power, and stays sliding until the brake or the
// motor lets go enough; at walking pace the tyre holds like static friction,
// so a car stands still on a slope.
struct WheelStepInput {
    float load = 0.0f;           // (N) the tyre's load
    float groundSpeed = 0.0f;    // (m/s) contact velocity along the wheel's heading
    float lateralSpeed = 0.0f;   // (m/s) contact velocity to the wheel's right
    float groundAccel = 0.0f;    // (m/s²) known acceleration over the step (gravity) along the heading
    float lateralAccel = 0.0f;   // (m/s²) and to the right
    float omega = 0.0f;          // (rad/s) spin at the start of the step
    float radius = 0.4f;         // (m)
    float inertia = 1.6f;        // (kg m²) spin inertia
    float motorTorque = 0.0f;    // (N m)
    float motorSpeedLimit = 1.0e9f;  // (rad/s)
    float brakeTorque = 0.0f;    // (N m) >= 0
    float massForward = 300.0f;  // (kg) share of the car's mass the tyre moves along its heading
    float massSideways = 300.0f; // (kg) and sideways
    float surfaceGrip = 1.0f;
    float dt = 0.02f;            // (s)
};

struct WheelStepResult {
    float longitudinal = 0.0f;  // (N) force on the car along the heading
    float lateral = 0.0f;       // (N) to the right
    float omega = 0.0f;         // (rad/s) spin at the end of the step
    float slipRatio = 0.0f;
    float slipAngle = 0.0f;     // (degrees)
    float combinedSlip = 0.0f;  // normalised (> 1 sliding)
    bool locked = false;
};

WheelStepResult stepWheelTyre(const TyreSettings& tyre, const WheelStepInput& in);
// The spin after the motor's push over dt (it drives no faster than its limit).
float motorSpin(float omega, float torque, float speedLimit, float inertia, float dt);

}  // namespace engine
