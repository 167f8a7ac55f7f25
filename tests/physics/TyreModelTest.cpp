// The slip-based tyre on its own: the friction curve, and one physics step
// of a wheel in the situations a car puts it in.
#include <gtest/gtest.h>

#include <cmath>
#include <ostream>

#include "platform/physics/TyreModel.h"

namespace {

using engine::TyreSettings;
using engine::WheelStepInput;
using engine::WheelStepResult;

TEST(TyreCurve, RisesToItsPeakThenFallsToTheSlidingShareAndStays) {
    TyreSettings t;
    t.slideGrip = 0.7f;
    t.slideStart = 3.0f;
    EXPECT_EQ(engine::tyreFrictionCurve(t, 0.0f), 0.0f);
    EXPECT_FLOAT_EQ(engine::tyreFrictionCurve(t, 1.0f), 1.0f);
    float last = 0.0f;
    for (float rho = 0.05f; rho <= 1.0f; rho += 0.05f) {
        EXPECT_GT(engine::tyreFrictionCurve(t, rho), last) << rho;
        last = engine::tyreFrictionCurve(t, rho);
    }
    last = engine::tyreFrictionCurve(t, 1.0f);
    for (float rho = 1.05f; rho <= 3.0f; rho += 0.05f) {
        EXPECT_LE(engine::tyreFrictionCurve(t, rho), last + 1e-6f) << rho;
        last = engine::tyreFrictionCurve(t, rho);
    }
    EXPECT_FLOAT_EQ(engine::tyreFrictionCurve(t, 3.0f), 0.7f);
    EXPECT_FLOAT_EQ(engine::tyreFrictionCurve(t, 50.0f), 0.7f);
    // The inverse on the rising part.
    for (float share : {0.0f, 0.2f, 0.5f, 0.9f, 1.0f})
        EXPECT_NEAR(engine::tyreFrictionCurve(t, engine::tyreSlipForShare(share)), share, 1e-5f) << share;
}

TEST(TyreForces, ALockedWheelKeepsLittleSideGrip) {
    TyreSettings t;
    const float load = 4000.0f;
    const engine::TyreForce cornering = engine::tyreForces(t, load, 0.0f, 6.0f);
    const engine::TyreForce lockedCornering = engine::tyreForces(t, load, -1.0f, 6.0f);
    EXPECT_LT(cornering.lateral, -0.9f * load * 0.95f);  // near the peak, pushing against the slip
    EXPECT_GT(lockedCornering.lateral, 0.25f * cornering.lateral);
    EXPECT_LT(lockedCornering.longitudinal, -0.6f * load);  // and sliding brakes the car
    EXPECT_EQ(engine::tyreForces(t, 0.0f, -1.0f, 6.0f).longitudinal, 0.0f);
}

// A car of 1400 kg shared over four wheels, at 20 m/s unless said otherwise.
WheelStepInput rolling(float speed = 20.0f) {
    WheelStepInput in;
    in.load = 3400.0f;
    in.groundSpeed = speed;
    in.omega = speed / in.radius;
    in.massForward = 350.0f;
    in.massSideways = 350.0f;
    return in;
}

struct StepCase {
    const char* name;
    WheelStepInput in;
    bool locked;
    float minForce;  // (N) longitudinal force on the car
    float maxForce;
    float maxSlipRatio;  // |slip ratio| at most
};

void PrintTo(const StepCase& c, std::ostream* out) { *out << c.name; }

class WheelStep : public ::testing::TestWithParam<StepCase> {};

TEST_P(WheelStep, GivesTheForceAndSpinOfItsSituation) {
    const StepCase& c = GetParam();
    const WheelStepResult r = engine::stepWheelTyre(TyreSettings{}, c.in);
    EXPECT_EQ(r.locked, c.locked);
    EXPECT_GE(r.longitudinal, c.minForce);
    EXPECT_LE(r.longitudinal, c.maxForce);
    EXPECT_LE(std::fabs(r.slipRatio), c.maxSlipRatio);
    EXPECT_TRUE(std::isfinite(r.omega));
}

WheelStepInput with(WheelStepInput in, float motor, float brake) {
    in.motorTorque = motor;
    in.brakeTorque = brake;
    return in;
}

WheelStepInput standing(float brake, float slopeAccel) {
    WheelStepInput in = rolling(0.0f);
    in.brakeTorque = brake;
    in.groundAccel = slopeAccel;
    return in;
}

INSTANTIATE_TEST_SUITE_P(
    Situations, WheelStep,
    ::testing::Values(
        // Free rolling: no force, no slip.
        StepCase{"FreeRolling", rolling(), false, -1.0f, 1.0f, 0.001f},
        // Drive within the grip: the wheel keeps rolling and passes the motor's force (1000 N m / 0.4 m).
        StepCase{"DriveWithinGrip", with(rolling(), 1000.0f, 0.0f), false, 2000.0f, 2500.0f, 0.1f},
        // Brake within the grip: the wheel rolls on and the car slows by about the brake's force.
        StepCase{"BrakeWithinGrip", with(rolling(), 0.0f, 1000.0f), false, -2500.0f, -2000.0f, 0.1f},
        // A hand brake far beyond the grip locks the wheel at once; it slides at the sliding share.
        StepCase{"HandBrakeLocksAtOnce", with(rolling(), 0.0f, 20000.0f), true, -0.75f * 3400.0f, -0.65f * 3400.0f, 1.1f},
        // Power far beyond the grip spins the wheel: the force falls to the sliding share.
        StepCase{"PowerSpins", with(rolling(), 20000.0f, 0.0f), false, 0.6f * 3400.0f, 0.95f * 3400.0f, 100.0f},
        // A braked car standing on a slope is held exactly (gravity 1.7 m/s² along the heading).
        StepCase{"HeldOnASlope", standing(2000.0f, 1.7f), true, -1.7f * 350.0f - 1.0f, -1.7f * 350.0f + 1.0f, 1.1f}),
    [](const ::testing::TestParamInfo<StepCase>& p) { return std::string(p.param.name); });

TEST(WheelStepRolling, StaysRollingOverManyStepsWithoutJitter) {
    // The same wheel stepped on and on under a steady drive: its slip settles, it does not flip.
    WheelStepInput in = with(rolling(), 600.0f, 0.0f);
    float lastSlip = 0.0f;
    for (int i = 0; i < 50; ++i) {
        const WheelStepResult r = engine::stepWheelTyre(TyreSettings{}, in);
        in.omega = r.omega;
        in.groundSpeed += r.longitudinal / 1400.0f * in.dt;  // the car speeds up a little
        if (i > 5) {
            EXPECT_NEAR(r.slipRatio, lastSlip, 0.01f) << "step " << i;
        }
        lastSlip = r.slipRatio;
        EXPECT_GT(r.slipRatio, 0.0f);
        EXPECT_LT(r.slipRatio, 0.1f);
    }
}

}  // namespace

// A wheel asked for less than its tyre holds, cornering or not, rolls on
// under the demand step after step: its slip settles below the peak and the
// road passes the demand on. (Spinning up or locking under such a demand
// would swing a braking car sideways.)
struct DemandCase {
    const char* name;
    float motorShare;   // drive torque as a share of what the tyre's peak force makes
    float brakeShare;   // and brake torque
    float slipAngle;    // (degrees) the wheel's heading to its ground velocity
};

void PrintTo(const DemandCase& c, std::ostream* out) { *out << c.name; }

class WheelUnderDemand : public ::testing::TestWithParam<DemandCase> {};

TEST_P(WheelUnderDemand, RollsOnAndPassesTheDemand) {
    const DemandCase& c = GetParam();
    const TyreSettings tyre;
    WheelStepInput in = rolling();
    const float peakTorque = tyre.grip * in.load * in.radius;  // (N m)
    in.motorTorque = c.motorShare * peakTorque;
    in.brakeTorque = c.brakeShare * peakTorque;
    const float demand = (c.motorShare - c.brakeShare) * tyre.grip * in.load;  // (N)
    WheelStepResult r;
    for (int i = 0; i < 50; ++i) {
        in.lateralSpeed = in.groundSpeed * std::tan(c.slipAngle * 3.14159265f / 180.0f);
        r = engine::stepWheelTyre(tyre, in);
        ASSERT_FALSE(r.locked) << "step " << i;
        ASSERT_LT(std::fabs(r.slipRatio), tyre.peakSlipRatio) << "step " << i;
        in.omega = r.omega;
        in.groundSpeed += r.longitudinal / 1400.0f * in.dt;
    }
    EXPECT_NEAR(r.longitudinal, demand, 0.1f * std::fabs(demand));
    EXPECT_NEAR(r.omega * in.radius, in.groundSpeed, tyre.peakSlipRatio * in.groundSpeed);
}

INSTANTIATE_TEST_SUITE_P(
    Demands, WheelUnderDemand,
    ::testing::Values(DemandCase{"HardBrakingStraight", 0.0f, 0.9f, 0.0f},
                      DemandCase{"HardDrivingStraight", 0.9f, 0.0f, 0.0f},
                      DemandCase{"BrakingIntoACorner", 0.0f, 0.6f, 3.0f},
                      DemandCase{"DrivingOutOfACorner", 0.6f, 0.0f, 3.0f},
                      DemandCase{"TrailBrakingAtTheLimit", 0.0f, 0.5f, 5.0f}),
    [](const ::testing::TestParamInfo<DemandCase>& p) { return std::string(p.param.name); });
