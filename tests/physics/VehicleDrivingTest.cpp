// The vehicle package driven on real physics: pulling away, braking, a
// hand-brake turn and its recovery, the hand brake under power and the
// assists in a slide asked for, a jump, a trigger under the wheels, reset,
// absurd tuning, and the same inputs giving the same pose.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "physics/PhysicsFixture.h"
#include "platform/vehicle/VehicleAudio.h"

namespace {

using namespace engine;
using testing_support::PhysicsScene;

// Sets the car rolling straight ahead at the speed (m/s), wheels turning with it.
void launch(VehicleRig& car, float speed) {
    car.body->setVelocity(car.controller->object().forward() * speed);
    for (WheelCollider* w : car.wheels) w->setAngularVelocity(speed / w->radius);
}

// (degrees) the velocity's angle to the heading, + when the car slides to its right.
float signedSlip(const VehicleRig& car) {
    const Vec3 v = car.body->velocity();
    const SceneObject& o = car.controller->object();
    return glm::degrees(std::atan2(glm::dot(v, o.right()), glm::dot(v, o.forward())));
}

TEST(Driving, PullingAwayTheSpeedAndTheRevolutionsRise) {
    PhysicsScene ps;
    ps.flatGround();
    VehicleRig car = ps.car({0, 0, 0});
    ps.run(1.0f);  // settle on the springs
    EXPECT_EQ(car.controller->groundedWheelCount(), 4);
    EXPECT_NEAR(car.controller->speed(), 0.0f, 0.01f);
    const float idle = car.audio->engineRpm();
    EXPECT_NEAR(idle, car.audio->idleRpm, 1.0f);

    car.controller->throttleInput = 1.0f;
    float lastSpeed = car.controller->speed();
    for (int half = 1; half <= 6; ++half) {
        ps.run(0.5f);
        EXPECT_GT(car.controller->speed(), lastSpeed + 0.5f) << "at " << half * 0.5f << " s";
        lastSpeed = car.controller->speed();
    }
    EXPECT_GT(car.controller->speed(), 8.0f);
    EXPECT_NEAR(car.controller->speedKmh(), car.controller->speed() * 3.6f, 0.1f);
    EXPECT_GT(car.audio->engineRpm(), idle + 1500.0f);
    EXPECT_GE(car.audio->gear(), 2);
    EXPECT_LT(car.controller->slipAngleDegrees(), 2.0f);
    EXPECT_NEAR(car.controller->object().worldPosition().x, 0.0f, 0.2f);  // straight ahead
    EXPECT_GT(car.controller->object().worldPosition().z, 10.0f);
}

TEST(Driving, ReverseThrottleDrivesBackwards) {
    PhysicsScene ps;
    ps.flatGround();
    VehicleRig car = ps.car({0, 0, 0});
    ps.run(0.5f);
    car.controller->throttleInput = -1.0f;
    ps.run(2.0f);
    EXPECT_LT(car.controller->speed(), -3.0f);
    EXPECT_GE(car.controller->speed(), -car.controller->settings.maxSpeedReverse - 0.1f);
    EXPECT_EQ(car.audio->gear(), -1);
}

// Full brake from 18 m/s, with a brake stronger than the tyres can take: the
// car stops and stays stopped. The front pair is held just short of what its
// tyres hold and the rear pair shorter, so the wheels keep rolling at the
// edge of their grip with or without the brake assist, and the assist (which
// acts past what the tyres hold) stops it no longer.
TEST(Driving, BrakingStopsTheCarAtTheEdgeOfTheGripWithOrWithoutTheAssist) {
    float distance[2] = {0.0f, 0.0f};
    for (int assisted = 0; assisted < 2; ++assisted) {
        SCOPED_TRACE(assisted ? "with brake assist" : "without");
        PhysicsScene ps;
        ps.flatGround();
        VehicleRigSpec spec;
        spec.settings.maxBrakeForce = 30.0f;  // more than the tyres can take: they would lock
        spec.settings.brakeAssist = assisted == 1;
        spec.settings.brakeAssistRatio = 1.0f;
        VehicleRig car = ps.car({0, 0, 0}, 0.0f, spec);
        ps.run(0.5f);
        launch(car, 18.0f);
        ps.run(0.1f);
        const float start = car.controller->object().worldPosition().z;
        car.controller->brakeInput = 1.0f;
        bool locked = false;
        ASSERT_TRUE(ps.runUntil(
            [&] {
                for (int i = 0; i < VehicleController::kWheelCount; ++i) {
                    const bool still = car.controller->wheel(i)->angularVelocity() == 0.0f;
                    locked = locked || (car.controller->speed() > 1.0f && still);
                }
                return car.controller->speed() < 0.05f;
            },
            5.0f));
        EXPECT_FALSE(locked) << "a wheel locked above walking pace";
        distance[assisted] = car.controller->object().worldPosition().z - start;
        ps.run(1.0f);
        EXPECT_NEAR(car.controller->speed(), 0.0f, 0.05f);  // and does not creep off backwards
        EXPECT_GT(distance[assisted], 10.0f);
        EXPECT_LT(distance[assisted], 40.0f);
    }
    EXPECT_LE(distance[1], distance[0] + 0.05f);
}

TEST(Driving, ABrakedCarStandsOnASlope) {
    PhysicsScene ps;
    SceneObject& slope = ps.scene().createObject("Slope");
    slope.setLocalRotation(glm::angleAxis(glm::radians(-10.0f), Vec3(1, 0, 0)));  // rising northwards
    slope.setLocalPosition({0, -0.5f, 0});
    slope.addComponent<BoxCollider>().size = {40, 1, 200};
    VehicleRig car = ps.car({0, 0.3f, 0});
    car.controller->object().setLocalRotation(glm::angleAxis(glm::radians(-10.0f), Vec3(1, 0, 0)));
    car.controller->brakeInput = 1.0f;
    ps.run(2.0f);
    const Vec3 parked = car.controller->object().worldPosition();
    ps.run(2.0f);
    EXPECT_LT(glm::length(car.controller->object().worldPosition() - parked), 0.01f);
    EXPECT_EQ(car.controller->groundedWheelCount(), 4);
}

// A hand-brake turn at speed throws the car into a slide (the rear wheels
// lock and lose their side grip); released, the car comes out of it, with a
// driver counter-steering or with the steering assist and hands off.
TEST(Driving, AHandBrakeTurnSlidesAndTheCarComesOutOfIt) {
    struct Driver {
        const char* name;
        bool assist;
        std::function<float(const VehicleRig&)> steerAfter;  // steering once the hand brake is off
    };
    const Driver drivers[] = {
        {"counter-steering driver", false, [](const VehicleRig& car) { return std::clamp(signedSlip(car) / 25.0f, -1.0f, 1.0f); }},
        {"steering assist, hands off", true, [](const VehicleRig&) { return 0.0f; }},
    };
    for (const Driver& d : drivers) {
        SCOPED_TRACE(d.name);
        PhysicsScene ps;
        ps.flatGround();
        VehicleRigSpec spec;
        spec.settings.steeringAssist = d.assist;
        spec.settings.steeringAssistRatio = 0.7f;
        VehicleRig car = ps.car({0, 0, 0}, 0.0f, spec);
        ps.run(0.5f);
        launch(car, 20.0f);
        ps.run(0.2f);

        car.controller->steerInput = 1.0f;
        car.controller->handbrakeInput = 1.0f;
        int sliding = 0;
        float most = 0.0f;
        for (int i = 0; i < 25; ++i) {
            ps.run(0.02f);
            if (car.controller->slipAngleDegrees() > 15.0f) ++sliding;
            most = std::max(most, car.controller->slipAngleDegrees());
        }
        car.controller->handbrakeInput = 0.0f;
        car.controller->throttleInput = 0.4f;
        bool recovered = false;
        for (int i = 0; i < 150 && !recovered; ++i) {
            car.controller->steerInput = d.steerAfter(car);
            ps.run(0.02f);
            if (car.controller->slipAngleDegrees() > 15.0f) ++sliding;
            most = std::max(most, car.controller->slipAngleDegrees());
            recovered = i > 10 && car.controller->slipAngleDegrees() < 3.0f &&
                        std::fabs(car.body->angularVelocity().y) < 0.1f;
        }
        EXPECT_GE(sliding, 5);
        EXPECT_GT(most, 15.0f);
        EXPECT_LT(most, 90.0f) << "it spun instead of sliding";
        EXPECT_TRUE(recovered);
        EXPECT_GT(car.controller->speed(), 8.0f);
        EXPECT_GT(car.controller->object().up().y, 0.99f);
        EXPECT_EQ(car.controller->groundedWheelCount(), 4);
    }
}

// With power enough to spin the rear wheels, throttle and counter-steer hold
// the slide (the spinning tyres keep little side grip); lifting off and
// straightening ends it.
TEST(Driving, PowerAndCounterSteerHoldASlide) {
    PhysicsScene ps;
    ps.flatGround(2000.0f);
    VehicleRigSpec spec;
    spec.settings.maxDriveForce = 20.0f;
    VehicleRig car = ps.car({0, 0, 0}, 0.0f, spec);
    ps.run(0.5f);
    launch(car, 18.0f);
    ps.run(0.2f);
    car.controller->steerInput = 1.0f;
    car.controller->handbrakeInput = 1.0f;
    ps.run(0.4f);
    car.controller->handbrakeInput = 0.0f;
    int held = 0;
    for (int i = 0; i < 200; ++i) {
        // Steer into the slide and against the rotation; less throttle the further it goes.
        const float slip = signedSlip(car);
        const float yaw = car.body->angularVelocity().y;
        car.controller->steerInput = std::clamp(slip / 35.0f - 0.6f * yaw + (slip + 20.0f) / 40.0f, -1.0f, 1.0f);
        car.controller->throttleInput = std::clamp(0.7f + (slip + 20.0f) / 20.0f, 0.0f, 1.0f);
        ps.run(0.02f);
        if (i >= 50 && car.controller->slipAngleDegrees() > 12.0f) ++held;
    }
    EXPECT_EQ(held, 150) << "frames of the last three seconds still sliding";
    WheelHit rear;
    ASSERT_TRUE(car.wheels[2]->getGroundHit(rear));
    EXPECT_GT(rear.forwardSlip, 0.2f) << "the rear wheels spin";
    EXPECT_GT(car.controller->speed(), 10.0f);

    car.controller->throttleInput = 0.0f;
    bool recovered = false;
    for (int i = 0; i < 200 && !recovered; ++i) {
        car.controller->steerInput = std::clamp(signedSlip(car) / 25.0f, -1.0f, 1.0f);
        ps.run(0.02f);
        recovered = car.controller->slipAngleDegrees() < 3.0f && std::fabs(car.body->angularVelocity().y) < 0.1f;
    }
    EXPECT_TRUE(recovered);
}

// Gas held, the hand brake still locks the rear wheels: it declutches
// their drive, which would otherwise keep them turning against it (here the
// drive is stronger than the hand brake). The front wheels of an
// all-wheel-drive car keep their drive. Pulled at speed it asks for a
// slide, which ends once the car has run straight for a moment; pulled
// standing, it asks for nothing. Without steering it turns nothing.
TEST(Driving, UnderPowerTheHandBrakeLocksTheRearWheelsAndAsksForASlide) {
    for (float balance : {0.0f, 0.5f}) {
        SCOPED_TRACE("front share of the drive " + std::to_string(balance));
        PhysicsScene ps;
        ps.flatGround(2000.0f);
        VehicleRigSpec spec;
        spec.settings.maxDriveForce = 20.0f;
        spec.settings.handbrakeForce = 12.0f;
        spec.settings.driveBalance = balance;
        VehicleRig car = ps.car({0, 0, 0}, 0.0f, spec);
        ps.run(0.5f);
        car.controller->handbrakeInput = 1.0f;
        ps.run(0.2f);
        EXPECT_FALSE(car.controller->state().slideAsked) << "standing";
        car.controller->handbrakeInput = 0.0f;
        launch(car, 12.0f);
        car.controller->throttleInput = 1.0f;
        ps.run(0.1f);
        car.controller->handbrakeInput = 1.0f;
        ps.run(0.3f);
        EXPECT_TRUE(car.controller->state().slideAsked);
        EXPECT_EQ(car.wheels[2]->angularVelocity(), 0.0f) << "the rear left turns";
        EXPECT_EQ(car.wheels[3]->angularVelocity(), 0.0f) << "the rear right turns";
        EXPECT_GT(car.wheels[0]->angularVelocity() * car.wheels[0]->radius, 0.8f * car.controller->speed());
        EXPECT_EQ(car.controller->state().driveForce > 0.0f, balance > 0.0f) << "the front wheels' drive";
        EXPECT_LT(car.controller->slipAngleDegrees(), 3.0f) << "it turned without steering";

        car.controller->handbrakeInput = 0.0f;
        car.controller->throttleInput = 0.0f;
        ps.run(0.2f);
        EXPECT_TRUE(car.controller->state().slideAsked) << "over at once";
        ps.run(0.3f);
        EXPECT_FALSE(car.controller->state().slideAsked) << "still asked after running straight";
    }
}

// The assists help without stopping a slide the driver asked for: through a
// hand-brake turn held with full lock and the throttle, the steering assist
// leaves the lock whole (it takes lock away at speed otherwise) and traction
// control lets the rear wheels spin; hands off the wheel, the assist
// counter-steers and the car comes out of it.
TEST(Driving, TheAssistsStandBackInASlideAskedForAndCatchItHandsOff) {
    PhysicsScene ps;
    ps.flatGround(2000.0f);
    VehicleRigSpec spec;
    spec.settings.maxDriveForce = 20.0f;
    spec.settings.steeringAssist = true;
    spec.settings.steeringAssistRatio = 1.0f;
    spec.settings.tractionControl = true;
    spec.settings.tractionControlRatio = 1.0f;
    VehicleRig car = ps.car({0, 0, 0}, 0.0f, spec);
    const float lock = spec.settings.maxSteerAngle;
    ps.run(0.5f);
    launch(car, 12.5f);
    car.controller->steerInput = 1.0f;
    ps.run(0.3f);
    EXPECT_LT(car.controller->state().steerAngle, 0.7f * lock) << "no lock taken away at speed";

    car.controller->throttleInput = 1.0f;
    car.controller->handbrakeInput = 1.0f;
    ps.run(0.3f);
    car.controller->handbrakeInput = 0.0f;
    float slid = 0.0f;
    float spun = 0.0f;
    bool tractionControlActed = false;
    for (int i = 0; i < 25; ++i) {
        ps.run(0.02f);
        ASSERT_TRUE(car.controller->state().slideAsked);
        if (car.controller->slipAngleDegrees() < 30.0f) {
            EXPECT_EQ(car.controller->state().steerAngle, lock);
        }
        slid = std::max(slid, car.controller->slipAngleDegrees());
        WheelHit rear;
        if (car.wheels[2]->getGroundHit(rear)) spun = std::max(spun, rear.forwardSlip);
        tractionControlActed = tractionControlActed || car.controller->state().tractionControlActing;
    }
    EXPECT_GT(slid, 20.0f);
    EXPECT_GT(spun, 0.5f) << "the rear wheels' slip ratio";
    EXPECT_FALSE(tractionControlActed);

    car.controller->steerInput = 0.0f;
    car.controller->throttleInput = 0.0f;
    bool recovered = false;
    for (int i = 0; i < 200 && !recovered; ++i) {
        ps.run(0.02f);
        recovered = car.controller->slipAngleDegrees() < 3.0f && std::fabs(car.body->angularVelocity().y) < 0.1f;
    }
    EXPECT_TRUE(recovered);
    EXPECT_GT(car.controller->speed(), 3.0f);
}

// Let go of everything in a slide asked for, the car comes out of it, also
// when its tyres are the same front and rear (a let-go slide would
// otherwise go on): below 3 degrees within 2 s, still rolling.
TEST(Driving, LettingGoOfEverythingEndsASlideAskedFor) {
    PhysicsScene ps;
    ps.flatGround(2000.0f);
    VehicleRig car = ps.car({0, 0, 0});
    ps.run(0.5f);
    launch(car, 15.0f);
    car.controller->steerInput = 1.0f;
    car.controller->handbrakeInput = 1.0f;
    ps.run(0.5f);
    ASSERT_GT(car.controller->slipAngleDegrees(), 20.0f);
    car.controller->steerInput = 0.0f;
    car.controller->handbrakeInput = 0.0f;
    float slip = 90.0f;
    for (int i = 0; i < 100; ++i) {
        ps.run(0.02f);
        slip = car.controller->slipAngleDegrees();
        if (slip < 3.0f && std::fabs(car.body->angularVelocity().y) < 0.1f) break;
    }
    EXPECT_LT(slip, 3.0f);
    EXPECT_GT(car.controller->speed(), 3.0f);
}

TEST(Driving, OffARampAllFourWheelsLeaveTheGroundAndLand) {
    PhysicsScene ps;
    ps.flatGround();
    SceneObject& ramp = ps.scene().createObject("Ramp");
    const Quat pitch = glm::angleAxis(glm::radians(-15.0f), Vec3(1, 0, 0));
    ramp.setLocalRotation(pitch);
    ramp.setLocalPosition(Vec3(0, 0, 30) - pitch * Vec3(0, 0.2f, -5.0f));
    ramp.addComponent<BoxCollider>().size = {6, 0.4f, 10};
    VehicleRig car = ps.car({0, 0, 0});
    ps.run(0.5f);
    launch(car, 20.0f);
    car.controller->throttleInput = 0.5f;

    int airborne = 0;
    bool landed = false;
    for (int i = 0; i < 250 && !landed; ++i) {
        ps.run(0.02f);
        const int grounded = car.controller->groundedWheelCount();
        if (grounded == 0) ++airborne;
        landed = airborne > 0 && grounded == 4;
    }
    EXPECT_GE(airborne, 20) << "frames with all four wheels off the ground";
    ASSERT_TRUE(landed);
    ps.run(1.0f);
    EXPECT_EQ(car.controller->groundedWheelCount(), 4);
    EXPECT_GT(car.controller->object().up().y, 0.98f);
    EXPECT_GT(car.controller->object().worldPosition().z, 50.0f);
}

TEST(Driving, ATriggerUnderTheCarDoesNotLiftItsWheels) {
    PhysicsScene ps;
    SceneObject& ground = ps.flatGround();
    VehicleRig car = ps.car({0, 0, 0});
    ps.run(1.5f);
    std::vector<float> compression;
    for (WheelCollider* w : car.wheels) compression.push_back(w->compression());
    SceneObject& pad = ps.scene().createObject("Pad");
    pad.setLocalPosition({0, 0.25f, 0});
    auto& trigger = pad.addComponent<BoxCollider>();
    trigger.isTrigger = true;
    trigger.size = {4, 0.5f, 6};  // round every wheel's lower half
    ps.run(0.5f);
    for (size_t i = 0; i < car.wheels.size(); ++i) {
        WheelHit hit;
        ASSERT_TRUE(car.wheels[i]->getGroundHit(hit));
        EXPECT_EQ(&hit.collider->object(), &ground);
        EXPECT_NEAR(car.wheels[i]->compression(), compression[i], 0.001f);
    }
}

TEST(Driving, ResetPutsTheCarUprightAndStoppedWhereItIs) {
    PhysicsScene ps;
    ps.flatGround();
    VehicleRig car = ps.car({5, 1.5f, 7}, 30.0f);
    SceneObject& root = car.controller->object();
    root.setLocalRotation(glm::angleAxis(glm::radians(30.0f), Vec3(0, 1, 0)) * glm::angleAxis(glm::radians(170.0f), Vec3(0, 0, 1)));
    ps.run(2.0f);  // on its roof
    ASSERT_LT(root.up().y, 0.0f);
    const Vec3 at = root.worldPosition();
    car.controller->reset();
    EXPECT_NEAR(root.up().y, 1.0f, 1e-5f);
    EXPECT_EQ(glm::length(car.body->velocity()), 0.0f);
    EXPECT_NEAR(root.worldPosition().x, at.x, 1e-4f);
    EXPECT_NEAR(root.worldPosition().z, at.z, 1e-4f);
    EXPECT_NEAR(root.worldPosition().y, at.y + car.controller->resetLift, 1e-4f);
    ps.run(1.5f);
    EXPECT_EQ(car.controller->groundedWheelCount(), 4);
    EXPECT_GT(root.up().y, 0.99f);
}

TEST(Settings, AbsurdTuningIsCappedForThePhysics) {
    VehicleSettings s;
    s.maxBrakeForce = 1850.0f;
    s.maxSpeedForward = 1850.0f;
    s.maxDriveForce = 1.0e9f;
    s.maxDriveSlip = std::nanf("");
    s.forceCurveShape = 1.0f;
    s.driveBalance = -3.0f;
    const VehicleSettings p = s.forPhysics();
    EXPECT_EQ(p.maxBrakeForce, 200.0f);
    EXPECT_EQ(p.maxSpeedForward, 150.0f);
    EXPECT_EQ(p.maxDriveForce, 100.0f);
    EXPECT_EQ(p.maxDriveSlip, 0.5f);
    EXPECT_EQ(p.forceCurveShape, 0.98f);
    EXPECT_EQ(p.driveBalance, 0.0f);

    // And a car tuned like that still drives, brakes and stays in one piece.
    PhysicsScene ps;
    ps.flatGround(2000.0f);
    VehicleRigSpec spec;
    spec.settings = s;
    VehicleRig car = ps.car({0, 0, 0}, 0.0f, spec);
    ps.run(0.5f);
    car.controller->throttleInput = 1.0f;
    ps.run(4.0f);
    const float speed = car.controller->speed();
    EXPECT_GT(speed, 10.0f);
    EXPECT_LT(speed, 150.0f);
    car.controller->throttleInput = 0.0f;
    car.controller->brakeInput = 1.0f;
    ps.run(8.0f);
    EXPECT_NEAR(car.controller->speed(), 0.0f, 0.05f);
    const Vec3 p0 = car.controller->object().worldPosition();
    EXPECT_TRUE(std::isfinite(p0.x) && std::isfinite(p0.y) && std::isfinite(p0.z));
    EXPECT_GT(car.controller->object().up().y, 0.99f);
}

// A run of driving over uneven ground: the final pose, as raw bits.
std::vector<float> drive() {
    PhysicsScene ps;
    auto field = std::make_shared<HeightField>(256, 256, 1.0f);
    for (int z = 0; z < 256; ++z)
        for (int x = 0; x < 256; ++x) field->at(x, z) = 0.3f * std::sin(x * 0.21f) * std::cos(z * 0.17f);
    SceneObject& t = ps.scene().createObject("Terrain");
    t.setLocalPosition({-128, 0, -128});
    t.addComponent<TerrainCollider>().heightField = field;
    VehicleRig car = ps.car({0, 1.0f, 0}, 10.0f);
    for (int i = 0; i < 400; ++i) {
        car.controller->throttleInput = i < 250 ? 1.0f : 0.0f;
        car.controller->steerInput = std::sin(i * 0.03f);
        car.controller->handbrakeInput = i > 200 && i < 230 ? 1.0f : 0.0f;
        car.controller->brakeInput = i > 300 ? 0.6f : 0.0f;
        ps.run(0.02f);
    }
    const SceneObject& o = car.controller->object();
    const Vec3 p = o.worldPosition();
    const Quat q = o.worldRotation();
    const Vec3 v = car.body->velocity();
    return {p.x, p.y, p.z, q.x, q.y, q.z, q.w, v.x, v.y, v.z, car.wheels[2]->angularVelocity()};
}

TEST(Determinism, TheSameInputsGiveTheSamePoseBitForBit) {
    const std::vector<float> first = drive();
    const std::vector<float> second = drive();
    ASSERT_EQ(first.size(), second.size());
    EXPECT_EQ(std::memcmp(first.data(), second.data(), first.size() * sizeof(float)), 0);
    EXPECT_GT(std::hypot(first[0], first[2]), 10.0f) << "the car did not go anywhere";
}

}  // namespace
