// The tuning of a car: what its drive, brakes, steering, chassis, assists and
// tyres are like. Plain data, set by the vehicle templates and the garage's
// customizers; the running state lives in VehicleState (VehicleController.h).
//
// Units are chosen so that the garage's tuning additions make sense: forces
// in kN (the garage adds 0…20 to the drive and brake forces; the tyres' grip
// caps what a car can do with them anyway), speeds in m/s (the garage adds
// 0…20 to the top speed), the drive slip in m/s (6…30), the force-curve
// shape as a share (0.3…0.9 with the turbo bar). The physics never uses a
// value outside the bounds given on each line: forPhysics() clamps them (a
// few cars' tuning ranges reach 1850 for the brakes or the top speed).
#pragma once

#include "platform/physics/TyreModel.h"

namespace engine {

struct VehicleSettings {
    // --- drive ---
    float maxDriveForce = 6.0f;     // (kN) at the driven wheels, full throttle, from standstill; [0, 100]
    // (m/s) how much faster than the ground the driven wheels may spin under
    // power: low = little wheelspin, high = wheels that spin up freely; [0.5, 60]
    float maxDriveSlip = 30.0f;
    // [0, 0.98] how long the drive force holds up towards top speed (by the
    // car's speed over the ground): 0 = falls off linearly from standstill,
    // 0.9 = full force until close to it
    float forceCurveShape = 0.3f;
    float maxSpeedForward = 50.0f;  // (m/s) the speed the drive pushes the wheels to; [0, 150]
    float maxSpeedReverse = 12.0f;  // (m/s) [0, 40]
    float driveBalance = 0.0f;      // [0, 1] front share of the drive: 0 = rear-wheel drive, 1 = front, 0.5 = all four

    // --- brakes ---
    float maxBrakeForce = 15.0f;    // (kN) at full brake, all wheels together; [0, 200]
    // [0, 1] front share of the brake force; the rear pair never takes more
    // than 85 % of what its tyres hold
    float brakeBalance = 0.5f;
    float handbrakeForce = 12.0f;   // (kN) on the rear wheels at full hand brake; [0, 200]
    float engineBrakeForce = 0.6f;  // (kN) drag of the driven wheels off the throttle; [0, 20]
    float rollingResistance = 0.015f;  // [0, 0.5] share of each wheel's load resisting its rolling

    // --- steering ---
    float maxSteerAngle = 35.0f;    // (degrees) of the front wheels at full lock; [0, 60]
    float steerSpeed = 200.0f;      // (degrees/s) how fast the wheels follow the input; [10, 2000]

    // --- chassis ---
    float antiRoll = 0.2f;          // [0, 1] anti-roll bars' stiffness as a share of the axle's spring rate
    float airDrag = 0.40f;          // (N per (m/s)²) air resistance; [0, 10]
    float downforce = 0.5f;         // (N per (m/s)²) pressing the car down at speed; [0, 20]

    // --- assists, switched by the HUD's "Grip", "Abs" and "Esp" ---
    // Steering assist: less lock at speed and an automatic counter-steer
    // against the slide, both by the ratio [0, 1].
    bool steeringAssist = false;
    float steeringAssistRatio = 0.0f;
    // Traction control: less drive when a driven wheel spins past its grip
    // peak, and less wheelspin allowed, by the ratio [0, 1].
    bool tractionControl = false;
    float tractionControlRatio = 0.0f;
    // Brake assist (anti-lock): brake torque held towards what the tyre can
    // take without locking, by the ratio [0, 1].
    bool brakeAssist = false;
    float brakeAssistRatio = 0.0f;

    // Drift mode: while a slide asked for with the hand brake lasts, the
    // throttle keeps the driven rear wheels spinning (sliding, their tyres
    // hold no more than the drive turns them against, and they may spin
    // 15 m/s past the car whatever maxDriveSlip says), so that even a car
    // whose engine is weak for its grip holds a slide with throttle and
    // counter-steer. Switched by the driving scene's drift button.
    bool driftMode = false;

    // --- tyres ---
    TyreSettings frontTyres;
    TyreSettings rearTyres;

    // A copy within the bounds above: NaN becomes the lower bound, numbers
    // outside are clamped. The physics reads only this.
    VehicleSettings forPhysics() const;
};

}  // namespace engine
