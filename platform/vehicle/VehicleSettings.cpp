/*
 * Makes the copy of a car's tuning that the physics works from, with its drive, brake, steering,
 * chassis and assist numbers forced into fixed ranges. The source settings stay as they were set.
 */
#include "platform/vehicle/VehicleSettings.h"

#include <algorithm>
#include <cmath>

namespace engine {

namespace {
// NaN is caught first because std::clamp would return it unchanged: both of its comparisons are
// false. Infinities clamp normally.
float bounded(float v, float lo, float hi) { return std::isnan(v) ? lo : std::clamp(v, lo, hi); }
}  // namespace

VehicleSettings VehicleSettings::forPhysics() const {
    // Starting from a full copy carries the switches and both tyre sets over untouched. As an
    // example, a maxBrakeForce of 1850 leaves as 200.
    VehicleSettings s = *this;
    s.maxDriveForce = bounded(maxDriveForce, 0.0f, 100.0f);
    s.maxDriveSlip = bounded(maxDriveSlip, 0.5f, 60.0f);
    s.forceCurveShape = bounded(forceCurveShape, 0.0f, 0.98f);
    s.maxSpeedForward = bounded(maxSpeedForward, 0.0f, 150.0f);
    s.maxSpeedReverse = bounded(maxSpeedReverse, 0.0f, 40.0f);
    s.driveBalance = bounded(driveBalance, 0.0f, 1.0f);
    s.maxBrakeForce = bounded(maxBrakeForce, 0.0f, 200.0f);
    s.brakeBalance = bounded(brakeBalance, 0.0f, 1.0f);
    s.handbrakeForce = bounded(handbrakeForce, 0.0f, 200.0f);
    s.engineBrakeForce = bounded(engineBrakeForce, 0.0f, 20.0f);
    s.rollingResistance = bounded(rollingResistance, 0.0f, 0.5f);
    s.maxSteerAngle = bounded(maxSteerAngle, 0.0f, 60.0f);
    s.steerSpeed = bounded(steerSpeed, 10.0f, 2000.0f);
    s.antiRoll = bounded(antiRoll, 0.0f, 1.0f);
    s.airDrag = bounded(airDrag, 0.0f, 10.0f);
    s.downforce = bounded(downforce, 0.0f, 20.0f);
    s.steeringAssistRatio = bounded(steeringAssistRatio, 0.0f, 1.0f);
    s.tractionControlRatio = bounded(tractionControlRatio, 0.0f, 1.0f);
    s.brakeAssistRatio = bounded(brakeAssistRatio, 0.0f, 1.0f);
    return s;
}

}  // namespace engine
