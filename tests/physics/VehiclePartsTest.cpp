// The car's parts around the controller: engine sound model and horn,
// damage and repair, the camera's modes, the lights.
#include <gtest/gtest.h>

#include "physics/PhysicsFixture.h"
#include "platform/log/Trace.h"
#include "platform/render/Camera.h"
#include "platform/render/Light.h"
#include "platform/vehicle/VehicleAudio.h"
#include "platform/vehicle/VehicleCamera.h"
#include "platform/vehicle/VehicleDamage.h"
#include "platform/vehicle/VehicleLights.h"

namespace {

using namespace engine;
using testing_support::PhysicsScene;

// Calling horn() sounds it for the moment rather than switching it on for good: it stays on while
// the calls keep coming, and 0.1 s without one is enough to turn it off. The trace gets an entry
// when the sound starts, not per call, so holds of 10 and 3 frames give 13 calls but 2 entries.
TEST(Horn, IsReportedOnceEachTimeItStarts) {
    PhysicsScene ps;
    ps.flatGround();
    VehicleRig car = ps.car({0, 0, 0});
    TraceRecorder trace;
    auto hold = [&](int frames) {
        for (int i = 0; i < frames; ++i) {
            car.audio->horn();
            ps.engine->frame(0.02);
        }
    };
    hold(10);
    EXPECT_TRUE(car.audio->hornOn());
    ps.run(0.1f);
    EXPECT_FALSE(car.audio->hornOn());
    hold(3);
    EXPECT_EQ(trace.count("sound", "clip", "horn"), 2);
}

TEST(Damage, KnocksAddUpRepairClearsThemAndFullDamageIsReportedOnce) {
    PhysicsScene ps;
    ps.flatGround();
    SceneObject& wall = ps.scene().createObject("Wall");
    // With a height of 3 centred at 1.5 the box spans 0 to 3, across the car's path along +z. At a
    // steady 15 units a second the car covers the 25 units in under 1.7 s, so the 2.5 s run below
    // leaves time for the hit.
    wall.setLocalPosition({0, 1.5f, 25});
    wall.addComponent<BoxCollider>().size = {20, 3, 1};
    VehicleRig car = ps.car({0, 0, 0});
    int reports = 0;
    car.damage->onFullyDamaged = [&] { ++reports; };
    ps.run(0.5f);
    EXPECT_EQ(car.damage->damage(), 0.0f);  // standing and driving do no harm
    car.body->setVelocity({0, 0, 15});
    // Angular speed is road speed over radius, so the wheels already roll at the body's speed and
    // don't drag it down by slipping; a radius of 0.3 would give 50 rad/s.
    for (WheelCollider* w : car.wheels) w->setAngularVelocity(15.0f / w->radius);
    ps.run(2.5f);
    ASSERT_GE(car.damage->impactCount(), 1);
    EXPECT_GT(car.damage->lastImpactSpeed(), 8.0f);
    EXPECT_GT(car.damage->damage(), 0.1f);
    EXPECT_LT(car.controller->driveFactor, 1.0f);
    EXPECT_EQ(reports, 0);

    // Far more than full damage: the value must stop at exactly 1, and the knocks after the one
    // that reaches it must not report again.
    for (int i = 0; i < 10; ++i) car.damage->addImpact(20.0f);
    EXPECT_TRUE(car.damage->isFullyDamaged());
    EXPECT_EQ(car.damage->damage(), 1.0f);
    EXPECT_EQ(reports, 1);
    car.damage->repair();
    EXPECT_EQ(car.damage->damage(), 0.0f);
    EXPECT_EQ(car.damage->impactCount(), 0);
    EXPECT_EQ(car.controller->driveFactor, 1.0f);
    // Repair also rearms the report, so filling the damage a second time takes the count from 1 to
    // 2.
    for (int i = 0; i < 10; ++i) car.damage->addImpact(20.0f);
    EXPECT_EQ(reports, 2);
}

TEST(Camera, CyclesItsModesAndFollowsTheCar) {
    PhysicsScene ps;
    ps.flatGround();
    VehicleRig car = ps.car({0, 0, 0}, 90.0f);  // heading east (+x)
    SceneObject& camObject = ps.scene().createObject("MainCamera");
    camObject.addComponent<Camera>();
    auto& cam = camObject.addComponent<VehicleCamera>();
    cam.setTarget(&car.controller->object());
    car.controller->throttleInput = 1.0f;
    ps.run(3.0f);

    const SceneObject& carObject = car.controller->object();
    // Signed distance along the car's heading: a camera 5 units behind gives -5, one in front a
    // positive value.
    auto behind = [&] { return glm::dot(camObject.worldPosition() - carObject.worldPosition(), carObject.forward()); };
    // Cosine of the angle between the view direction and the line to the car; above 0.9 means
    // within about 26 degrees.
    auto looksAtCar = [&] { return glm::dot(camObject.forward(), glm::normalize(carObject.worldPosition() - camObject.worldPosition())); };
    EXPECT_EQ(cam.mode(), VehicleCamera::Mode::Chase);
    EXPECT_LT(behind(), -3.0f);
    EXPECT_GT(looksAtCar(), 0.9f);
    const float chaseDistance = glm::length(camObject.worldPosition() - carObject.worldPosition());

    cam.nextCameraMode();
    ps.run(1.0f);
    EXPECT_EQ(cam.mode(), VehicleCamera::Mode::FarChase);
    EXPECT_GT(glm::length(camObject.worldPosition() - carObject.worldPosition()), chaseDistance + 3.0f);
    EXPECT_GT(looksAtCar(), 0.9f);

    cam.nextCameraMode();
    ps.run(0.5f);
    EXPECT_EQ(cam.mode(), VehicleCamera::Mode::Bonnet);
    EXPECT_GT(glm::dot(camObject.forward(), carObject.forward()), 0.95f);  // looking down the road
    EXPECT_LT(glm::length(camObject.worldPosition() - carObject.worldPosition()), 2.0f);
    EXPECT_EQ(camObject.getComponent<Camera>()->fieldOfView, cam.views[2].fieldOfView);

    cam.nextCameraMode();
    EXPECT_EQ(cam.mode(), VehicleCamera::Mode::Chase);
    // A car moved far away (a reset to a repair point) is followed at once.
    car.controller->object().setWorldPosition({200, 0.5f, 200});
    // So short a run leaves no time to glide over 200 units, so ending within 10 shows that the
    // camera jumped.
    ps.run(0.02f);
    EXPECT_LT(glm::length(camObject.worldPosition() - car.controller->object().worldPosition()), 10.0f);
}

TEST(Lights, FrontLightsSwitchAndBrakeLightsFollowTheBrake) {
    PhysicsScene ps;
    ps.flatGround();
    VehicleRig car = ps.car({0, 0, 0});
    SceneObject* front = car.lights->frontLights.get();
    SceneObject* brake = car.lights->brakeLights.get();
    ASSERT_TRUE(front && brake);
    ps.run(0.1f);
    EXPECT_FALSE(front->activeSelf());
    EXPECT_FALSE(brake->activeSelf());
    // The front object is still hidden here, so the search is told to include inactive objects.
    EXPECT_NE(front->getComponentInChildren<Light>(true), nullptr);

    car.lights->toggleFrontLights();
    EXPECT_TRUE(car.lights->frontLightsOn());
    EXPECT_TRUE(front->activeSelf());
    car.lights->toggleFrontLights();
    EXPECT_FALSE(front->activeSelf());

    car.controller->brakeInput = 1.0f;
    // Unlike the front light toggle, which shows at once, the brake lights pick up the input only
    // as frames run.
    ps.run(0.04f);
    EXPECT_TRUE(car.lights->brakeLightsOn());
    EXPECT_TRUE(brake->activeSelf());
    car.controller->brakeInput = 0.0f;
    ps.run(0.04f);
    EXPECT_FALSE(brake->activeSelf());
}

}  // namespace
