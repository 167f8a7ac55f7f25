// Every car of the default car table, built from its game template with
// the stored tuning a fresh install has, driven on real physics: a hard stop
// in a straight line (also with the garage's brake upgrades), a full-throttle
// start, a hand-brake turn and its recovery, the hand-brake turn under power
// a player makes, a slide held with the keys alone and let go, a fast run
// over flat ground, and a car settling after it is placed.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "content/Content.h"
#include "game/core/GameManager.h"
#include "game/driving/VehicleScript.h"
#include "game/vehicle/DefaultCarTable.h"
#include "platform/physics/Collider.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/Rigidbody.h"
#include "platform/physics/WheelCollider.h"
#include "platform/vehicle/VehicleController.h"
#include "support/GameFixture.h"

namespace {

using namespace engine;

struct CarCase {
    const char* name;
};

const CarCase kCars[] = {
    {"Mustang"}, {"MercedesF1"}, {"Acura"}, {"Koenisegg"}, {"Zonda"}, {"Mclaren"}, {"Lamborghini"}, {"Ferrari"},
    {"Cammaro"}, {"Challenger"}, {"Aston"}, {"Dodge"}, {"X5"}, {"Drift"}, {"Raptor"},
};

void PrintTo(const CarCase& c, std::ostream* out) { *out << c.name; }

// A game vehicle on a large flat floor.
class TemplateCar : public ::testing::TestWithParam<CarCase> {
protected:
    TemplateCar() : physics(g.get()) {
        content::registerContent();
        SceneObject& ground = g.scene().createObject("Ground");
        auto& box = ground.addComponent<BoxCollider>();
        box.size = {1200, 1, 1200};
        box.center = {0, -0.5f, 0};
        game::GameManager::instance().gamePhase = game::Enums::GamePhase::Started;
        car = g->instantiate(std::string("Vehicles/") + GetParam().name, g.scene());
        controller = car ? car->getComponent<VehicleController>() : nullptr;
        body = car ? car->getComponent<Rigidbody>() : nullptr;
    }

    // Stands the car on its springs.
    void settle() {
        car->setWorldPosition({0, 0.05f, 0});
        g.frames(100);
    }
    // Sets the car rolling straight ahead at the speed (m/s), wheels turning with it.
    void launch(float speed) {
        body->setVelocity(car->forward() * speed);
        for (int i = 0; i < VehicleController::kWheelCount; ++i)
            controller->wheel(i)->setAngularVelocity(speed / controller->wheel(i)->radius);
    }
    // (degrees) the velocity's angle to the heading, + when sliding to the car's right.
    float signedSlip() const {
        const Vec3 v = body->velocity();
        return glm::degrees(std::atan2(glm::dot(v, car->right()), glm::dot(v, car->forward())));
    }
    // (degrees) the heading, 0 = +z.
    float heading() const { return glm::degrees(std::atan2(car->forward().x, car->forward().z)); }
    void step() { g.frames(1); }

    testing_support::TestGame g;
    PhysicsWorld physics;
    SceneObject* car = nullptr;
    VehicleController* controller = nullptr;
    Rigidbody* body = nullptr;
};

// Full brake from 25 m/s with a slight yaw to begin with: the car stops,
// holding its heading to a few degrees, with every wheel on the ground; also
// with the garage's brake upgrades, strong enough to lock the wheels.
TEST_P(TemplateCar, AnEmergencyStopFrom25MetresASecondRunsStraight) {
    ASSERT_NE(controller, nullptr);
    settle();
    const float base = controller->settings.maxBrakeForce;
    for (float upgrade : {0.0f, 5.0f, 20.0f}) {
        SCOPED_TRACE("brake upgrade " + std::to_string(upgrade) + " kN");
        controller->settings.maxBrakeForce = base + upgrade;
        controller->brakeInput = 0.0f;
        controller->reset();
        g.frames(50);
        launch(25.0f);
        body->setAngularVelocity({0, 0.05f, 0});
        step();
        const float start = heading();
        controller->brakeInput = 1.0f;
        float turned = 0.0f;
        int lifted = 0;
        bool stopped = false;
        for (int i = 0; i < 400 && !stopped; ++i) {
            step();
            turned = std::max(turned, std::fabs(heading() - start));
            lifted += VehicleController::kWheelCount - controller->groundedWheelCount();
            stopped = std::fabs(controller->speed()) < 0.1f;
        }
        EXPECT_TRUE(stopped);
        EXPECT_LT(turned, 4.0f) << "degrees of heading lost";
        EXPECT_EQ(lifted, 0) << "wheel-steps off the ground";
    }
}

// Full throttle from standstill for three seconds: the car pulls away straight.
TEST_P(TemplateCar, AFullThrottleStartRunsStraight) {
    ASSERT_NE(controller, nullptr);
    settle();
    const float start = heading();
    controller->throttleInput = 1.0f;
    float turned = 0.0f;
    float slip = 0.0f;
    for (int i = 0; i < 150; ++i) {
        step();
        turned = std::max(turned, std::fabs(heading() - start));
        slip = std::max(slip, controller->slipAngleDegrees());
    }
    EXPECT_GT(controller->speed(), 7.0f);
    EXPECT_LT(turned, 1.0f);
    EXPECT_LT(slip, 2.0f);
    EXPECT_LT(std::fabs(car->worldPosition().x), 0.3f);
    EXPECT_EQ(controller->groundedWheelCount(), 4);
}

// Dropped onto the floor with the gas already held (the driven wheels spin
// up in the air), stock and with the garage's full engine upgrade: the
// wheels land, come back to the tyres' peak slip and pull, so the car runs
// straight, and the stronger engine is never the slower one.
TEST_P(TemplateCar, DroppedWithTheGasHeldItLandsAndPullsAtTheTyresPeak) {
    ASSERT_NE(controller, nullptr);
    const float base = controller->settings.maxDriveForce;
    float stockSpeed = 0.0f;
    for (float upgrade : {0.0f, 20.0f}) {
        SCOPED_TRACE("engine upgrade " + std::to_string(upgrade) + " kN");
        controller->settings.maxDriveForce = base + upgrade;
        controller->throttleInput = 0.0f;
        car->setWorldPose({0, 0.4f, 0}, identityQuat());
        controller->reset();
        controller->throttleInput = 1.0f;
        float slip = 0.0f;
        for (int i = 0; i < 100; ++i) {
            step();
            slip = std::max(slip, controller->slipAngleDegrees());
        }
        for (int i = 0; i < VehicleController::kWheelCount; ++i) {
            WheelHit hit;
            if (!controller->wheel(i)->getGroundHit(hit)) continue;
            EXPECT_LT(hit.forwardSlip, 2.0f * controller->settings.rearTyres.peakSlipRatio) << "wheel " << i;
        }
        EXPECT_LT(slip, 2.0f);
        EXPECT_LT(std::fabs(car->worldPosition().x), 0.3f);
        EXPECT_GE(controller->speed(), stockSpeed - 0.05f);
        stockSpeed = controller->speed();
    }
}

// At 13 m/s, full lock and the hand brake for 0.8 s throw the car into a
// slide; with the hand brake off, the wheels straight and no throttle it
// comes out of it by itself, still rolling, upright and on its wheels. The
// wheels' slip eases off smoothly meanwhile: a wheel whose spin swings back
// and forth from one step to the next puts the car out of shape.
TEST_P(TemplateCar, AHandBrakeTurnSlidesAndTheCarRecoversHandsOff) {
    ASSERT_NE(controller, nullptr);
    settle();
    launch(13.0f);
    g.frames(5);
    controller->steerInput = 1.0f;
    controller->handbrakeInput = 1.0f;
    int sliding = 0;
    float most = 0.0f;
    for (int i = 0; i < 40; ++i) {
        step();
        if (controller->slipAngleDegrees() > 15.0f) ++sliding;
        most = std::max(most, controller->slipAngleDegrees());
    }
    controller->steerInput = 0.0f;
    controller->handbrakeInput = 0.0f;
    int framesToRecover = -1;
    float speedAtRecovery = 0.0f;
    std::array<std::vector<float>, VehicleController::kWheelCount> slips;
    for (int i = 0; i < 200 && framesToRecover < 0; ++i) {
        step();
        for (int w = 0; w < VehicleController::kWheelCount; ++w) {
            WheelHit hit;
            if (controller->wheel(w)->getGroundHit(hit)) slips[static_cast<size_t>(w)].push_back(hit.forwardSlip);
        }
        if (controller->slipAngleDegrees() > 15.0f) ++sliding;
        most = std::max(most, controller->slipAngleDegrees());
        if (i > 5 && controller->slipAngleDegrees() < 5.0f && std::fabs(body->angularVelocity().y) < 0.2f) {
            framesToRecover = i;
            speedAtRecovery = controller->speed();
        }
    }
    int swings = 0;
    for (const std::vector<float>& k : slips) {
        for (size_t i = 2; i < k.size(); ++i) {
            const float before = k[i - 1] - k[i - 2];
            const float after = k[i] - k[i - 1];
            if (before * after < 0.0f && std::fabs(before) > 0.01f && std::fabs(after) > 0.01f) ++swings;
        }
    }
    EXPECT_GE(sliding, 5) << "frames above 15 degrees; the most was " << most;
    EXPECT_EQ(swings, 0) << "steps where a wheel's slip ratio turned back by more than 0.01";
    EXPECT_LT(most, 90.0f) << "it spun instead of sliding";
    ASSERT_GE(framesToRecover, 0) << "no recovery within 4 s";
    EXPECT_GT(speedAtRecovery, 1.0f) << "it only stopped";
    EXPECT_GT(car->up().y, 0.99f);
    EXPECT_EQ(controller->groundedWheelCount(), 4);
}

// The hand-brake turn a player makes: gas held, full lock and the hand
// brake together at 45 km/h. The rear wheels lock (the hand brake
// declutches their drive) and the car swings round: past 20 degrees of slip
// within half a second, for every car, with its assists as the garage
// leaves them.
TEST_P(TemplateCar, AHandBrakeTurnUnderPowerSlidesPast20DegreesWithinHalfASecond) {
    ASSERT_NE(controller, nullptr);
    settle();
    launch(12.5f);
    controller->throttleInput = 1.0f;
    g.frames(5);
    controller->steerInput = 1.0f;
    controller->handbrakeInput = 1.0f;
    int steps = 0;
    while (steps < 25 && controller->slipAngleDegrees() <= 20.0f) {
        step();
        ++steps;
    }
    EXPECT_LE(steps, 25) << "steps of 0.02 s; the slip reached " << controller->slipAngleDegrees();
    EXPECT_GT(controller->slipAngleDegrees(), 20.0f);
    EXPECT_TRUE(controller->state().slideAsked);
}

// A slide held with the keys: after a hand-brake pull at 45 km/h with gas
// held, a player who only presses and lets go of the keys (full lock one
// way or the other, or none; full throttle or none) keeps the car sliding
// past the drift score's 15 degrees for two seconds: the drift car as it
// comes, every other car in drift mode (its settings as the HUD's drift
// button leaves them). Let go of everything, the car comes out of the
// slide by itself, still rolling.
class HeldSlideCar : public TemplateCar {
protected:
    // What the drift button leaves once the HUD has flipped its assists:
    // steering assist on, traction control off.
    void driftModeOn() {
        VehicleSettings& s = controller->settings;
        s.driftMode = true;
        s.steeringAssist = true;
        s.steeringAssistRatio = game::VehicleScript::kDriftSteeringAssistRatio;
        s.tractionControl = false;
        s.antiRoll = game::VehicleScript::kDriftAntiRoll;
        s.driveBalance = game::VehicleScript::kDriftDriveBalance;
    }
};

TEST_P(HeldSlideCar, KeysAloneHoldItForTwoSecondsAndLettingGoEndsIt) {
    ASSERT_NE(controller, nullptr);
    if (std::string(GetParam().name) != "Drift") driftModeOn();
    settle();
    launch(12.5f);
    controller->throttleInput = 1.0f;
    g.frames(5);
    controller->steerInput = 1.0f;
    controller->handbrakeInput = 1.0f;
    g.frames(15);
    controller->handbrakeInput = 0.0f;
    // The player: in this right-hand slide the velocity points left of the
    // nose. Counter-steer while the slide is deep (past 25 degrees) or still
    // swinging out, steer into the turn again while it is shallow or
    // swinging back, hold the wheel straight between; lift off past 40
    // degrees.
    float longest = 0.0f;
    float run = 0.0f;
    float most = 0.0f;
    for (int i = 0; i < 250; ++i) {
        const float slip = -signedSlip();
        const float swing = body->angularVelocity().y;  // + turning further into the slide
        const float urge = (slip - 25.0f) / 10.0f + swing / 0.5f;  // > 0: the slide wants catching
        float steer = 0.0f;
        if (urge > 0.5f) steer = -1.0f;
        else if (urge < -0.5f) steer = 1.0f;
        controller->steerInput = steer;
        controller->throttleInput = slip < 40.0f ? 1.0f : 0.0f;
        step();
        most = std::max(most, controller->slipAngleDegrees());
        const bool drifting = controller->slipAngleDegrees() >= 15.0f && controller->speedKmh() > 12.0f;
        run = drifting ? run + 0.02f : 0.0f;
        longest = std::max(longest, run);
    }
    EXPECT_GE(longest, 2.0f) << "(s) the longest slide past 15 degrees; the most was " << most;

    controller->steerInput = 0.0f;
    controller->throttleInput = 0.0f;
    bool recovered = false;
    for (int i = 0; i < 200 && !recovered; ++i) {
        step();
        recovered = controller->slipAngleDegrees() < 5.0f && std::fabs(body->angularVelocity().y) < 0.2f;
    }
    EXPECT_TRUE(recovered) << "still at " << controller->slipAngleDegrees() << " degrees after 4 s";
    EXPECT_GT(car->up().y, 0.99f);
}

// Five seconds between 25 and 30 m/s over flat ground: the wheels stay on
// it and the body stays at its ride height (no hop).
TEST_P(TemplateCar, ASpeedRunOverFlatGroundKeepsEveryWheelDown) {
    ASSERT_NE(controller, nullptr);
    settle();
    const float rest = car->worldPosition().y;
    launch(25.0f);
    int lifted = 0;
    float highest = rest;
    float fastest = 0.0f;
    for (int i = 0; i < 250; ++i) {
        controller->throttleInput = controller->speed() < 30.0f ? 1.0f : 0.0f;
        step();
        lifted += VehicleController::kWheelCount - controller->groundedWheelCount();
        highest = std::max(highest, car->worldPosition().y);
        fastest = std::max(fastest, controller->speed());
    }
    EXPECT_EQ(lifted, 0) << "wheel-steps off the ground";
    EXPECT_LT(highest - rest, 0.05f) << "(m) the body rose above its ride height";
    EXPECT_GT(fastest, 24.0f);
}

// Placed with its "bottom" point on the ground, the car drops onto its
// springs: it never reads a slip angle while it settles, and ends standing
// on all four wheels.
TEST_P(TemplateCar, APlacedCarSettlesWithoutSlipOnAllFourWheels) {
    ASSERT_NE(controller, nullptr);
    const SceneObject* bottom = car->find("bottom");
    ASSERT_NE(bottom, nullptr);
    car->setWorldPosition(Vec3(0.0f, -bottom->localPosition().y, 0.0f));
    float slip = 0.0f;
    for (int i = 0; i < 100; ++i) {
        step();
        slip = std::max(slip, controller->slipAngleDegrees());
    }
    EXPECT_EQ(slip, 0.0f);
    EXPECT_EQ(controller->groundedWheelCount(), 4);
    EXPECT_LT(glm::length(body->velocity()), 0.05f);
    EXPECT_GT(car->up().y, 0.999f);
}

std::string caseName(const ::testing::TestParamInfo<CarCase>& p) { return p.param.name; }

INSTANTIATE_TEST_SUITE_P(Table, TemplateCar, ::testing::ValuesIn(kCars), caseName);
INSTANTIATE_TEST_SUITE_P(Table, HeldSlideCar, ::testing::ValuesIn(kCars), caseName);

// The table above is the default car table, car for car.
TEST(TemplateCars, AreTheDefaultCarTable) {
    std::vector<std::string> table;
    for (const game::CarDataHolder& c : game::defaultCarTable()) table.push_back(c.carName);
    std::vector<std::string> tested;
    for (const CarCase& c : kCars) tested.emplace_back(c.name);
    EXPECT_EQ(tested, table);
}

}  // namespace
