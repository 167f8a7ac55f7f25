// The chase camera on a small piece of world: a car on a height field with a
// hill to the north and a long wall beside the road. Whatever the car does
// (spins on the hand brake, U-turns, reverses, backs up to the wall or the
// hill), the car stays in the camera's view, and the camera stays out of the
// wall and above the ground, in each mode the CAM button cycles through.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>

#include "physics/PhysicsFixture.h"
#include "platform/physics/HeightField.h"
#include "platform/render/Camera.h"
#include "platform/vehicle/VehicleCamera.h"

namespace {

using namespace engine;
using testing_support::PhysicsScene;
using Mode = VehicleCamera::Mode;

// The ground: flat round the origin, a steep hill rising from z = 30 to 12 m at z = 40.
float groundAt(float z) {
    const float rise = std::clamp((z - 30.0f) / 10.0f, 0.0f, 1.0f);
    return 12.0f * rise * rise * (3.0f - 2.0f * rise);
}

constexpr float kWallX = 6.0f;  // (m) the wall's face towards the road

// The piece of world, a car in it and the camera following the car.
struct Stage {
    Stage(Vec3 carAt, float carYawDegrees, Mode mode = Mode::Chase) {
        auto field = std::make_shared<HeightField>(241, 241, 1.0f);
        for (int z = 0; z < field->resolutionZ; ++z) {
            for (int x = 0; x < field->resolutionX; ++x) field->at(x, z) = groundAt(static_cast<float>(z) - 120.0f);
        }
        SceneObject& t = ps.scene().createObject("Terrain");
        t.setLocalPosition({-120, 0, -120});
        terrain = &t.addComponent<TerrainCollider>();
        terrain->heightField = field;

        // A wall 3 m high and 60 m long on the road's east side, along z.
        SceneObject& w = ps.scene().createObject("Wall");
        w.setLocalPosition({kWallX + 0.25f, 1.5f, 0.0f});
        wall = &w.addComponent<BoxCollider>();
        wall->size = {0.5f, 3.0f, 60.0f};
        // A trigger volume over the road must not stop the camera.
        SceneObject& g = ps.scene().createObject("Gate");
        g.setLocalPosition({0, 2, -8});
        auto& gate = g.addComponent<BoxCollider>();
        gate.size = {12, 4, 2};
        gate.isTrigger = true;

        car = ps.car(carAt, carYawDegrees);
        SceneObject& o = ps.scene().createObject("MainCamera");
        view = &o.addComponent<Camera>();
        cam = &o.addComponent<VehicleCamera>();
        cam->setTarget(&car.controller->object());
        cam->setMode(mode);
    }

    SceneObject& target() { return *cam->target(); }

    // One frame of 0.02 s, then the checks of every frame.
    void frame(const char* what) {
        ps.run(0.02f);
        check(what, inTheOpen);
    }
    void drive(float seconds, float throttle, float steer, float handbrake, const char* what) {
        for (int i = 0; i < static_cast<int>(std::lround(seconds / 0.02f)); ++i) {
            car.controller->throttleInput = throttle;
            car.controller->steerInput = steer;
            car.controller->handbrakeInput = handbrake;
            frame(what);
        }
    }
    bool inTheOpen = false;  // the whole car must be on screen

    // The checks of every frame. The car is in view: its middle and its roof
    // on screen in front of the camera with nothing solid between (and, in the
    // open, its whole body box on screen); the camera is out of the wall and
    // above the ground by more than the near plane reaches.
    void check(const char* what, bool wholeCar = false) {
        if (::testing::Test::HasFailure()) return;  // one report, not hundreds
        const Vec3 c = cam->object().worldPosition();
        const Mat4 toWorld = target().localToWorld();
        auto onScreen = [&](Vec3 local, const char* part) {
            bool inFront = false;
            const Vec2 s = view->worldToScreenPoint(Vec3(toWorld * Vec4(local, 1.0f)), &inFront);
            EXPECT_TRUE(inFront && s.x > 0.0f && s.x < 1280.0f && s.y > 0.0f && s.y < 720.0f)
                << what << ": the car's " << part << " at screen " << s.x << ", " << s.y
                << (inFront ? "" : " behind the camera");
        };
        onScreen({0.0f, 0.9f, 0.0f}, "middle");
        onScreen({0.0f, 1.35f, 0.0f}, "roof");
        if (wholeCar) {
            for (int k = 0; k < 8; ++k) {
                onScreen({(k & 1) ? 0.9f : -0.9f, (k & 2) ? 1.35f : 0.45f, (k & 4) ? 2.1f : -2.1f}, "corner");
            }
        }
        const Vec3 middle = Vec3(toWorld * Vec4(0.0f, 0.9f, 0.0f, 1.0f));
        RaycastHit hit;
        EXPECT_FALSE(ps.physics().raycastPast(car.body, c, middle - c, hit, glm::length(middle - c)))
            << what << ": the view of the car is blocked at " << hit.point.x << ", " << hit.point.y << ", "
            << hit.point.z;
        const Vec3 inWall = glm::abs(c - wall->object().worldPosition()) - wall->size * 0.5f;
        const float outside = std::max({inWall.x, inWall.y, inWall.z});
        EXPECT_GT(outside, view->nearClip) << what << ": the camera " << outside << " m outside the wall at " << c.x
                                           << ", " << c.y << ", " << c.z;
        EXPECT_GT(c.y - terrain->sampleHeight(c.x, c.z), view->nearClip)
            << what << ": at " << c.x << ", " << c.y << ", " << c.z;
    }

    // (m) the camera's distance behind the car along the car's heading (positive: behind).
    float behind() {
        const Vec3 d = cam->object().worldPosition() - target().worldPosition();
        Vec3 f = target().forward();
        f.y = 0.0f;
        return -glm::dot(d, glm::normalize(f));
    }

    PhysicsScene ps;
    TerrainCollider* terrain = nullptr;
    BoxCollider* wall = nullptr;
    VehicleRig car;
    Camera* view = nullptr;
    VehicleCamera* cam = nullptr;
};

TEST(ChaseCamera, KeepsTheCarInViewThroughSpinsUTurnsAndReversingInEachChaseMode) {
    for (const Mode mode : {Mode::Chase, Mode::FarChase}) {
        SCOPED_TRACE(mode == Mode::Chase ? "chase" : "far chase");
        Stage s({-50, 0.6f, -100}, 0.0f, mode);
        s.inTheOpen = true;
        // As fast backwards as the game's cars go (about 80 km/h).
        s.car.controller->settings.maxSpeedReverse = 22.0f;
        s.car.controller->settings.maxDriveForce = 12.0f;
        const float full = s.cam->fullBoomLength();
        s.drive(0.5f, 0.0f, 0.0f, 0.0f, "standing");
        EXPECT_GT(s.behind(), 4.0f);

        s.drive(3.0f, 1.0f, 0.0f, 0.0f, "speeding up");
        s.drive(1.5f, 0.3f, -1.0f, 1.0f, "a hand-brake spin");
        s.drive(1.5f, 0.0f, 0.0f, 0.0f, "coming out of it");
        s.drive(5.0f, 0.6f, 1.0f, 0.0f, "a U-turn on full lock");

        // Reversing: at first the camera stays on the car's tail side; after a
        // moment it turns round to look the way the car goes, never closing in.
        s.drive(1.5f, 0.0f, 0.0f, 0.0f, "stopping");
        float nearest = 1e9f;
        int turnedAt = -1;
        for (int i = 0; i < 300; ++i) {
            s.drive(0.02f, -1.0f, 0.0f, 0.0f, "reversing");
            nearest = std::min(nearest, glm::length(s.cam->object().worldPosition() - s.target().worldPosition()));
            if (i > 15 && s.car.controller->speed() > -s.cam->lookBackSpeed) {
                ASSERT_GT(s.behind(), 0.5f * full) << "frame " << i << ": the camera swung round before reversing";
            }
            if (turnedAt < 0 && s.behind() < -0.5f * full) turnedAt = i;
        }
        EXPECT_LT(s.car.controller->speed(), -8.0f) << "the car reversed";
        EXPECT_GT(nearest, 0.6f * full) << "(m) of " << full;
        ASSERT_GE(turnedAt, 0) << "the camera never turned round to look the way the car reverses";
        EXPECT_GT(turnedAt * 0.02f, s.cam->lookBackDelay) << "(s) it waits a moment before it turns";
        EXPECT_LT(turnedAt * 0.02f, 3.0f) << "(s)";
        EXPECT_GT(glm::dot(s.cam->object().forward(), -s.target().forward()), 0.8f) << "it looks behind the car";
    }
}

TEST(ChaseCamera, AfterReversingItTurnsBackOnceTheCarGoesForwards) {
    Stage s({-50, 0.6f, -50}, 0.0f);
    s.inTheOpen = true;
    const float full = s.cam->fullBoomLength();
    // A short reverse, stopped before the look back: the view stays behind.
    s.drive(0.5f, -1.0f, 0.0f, 0.0f, "a short reverse");
    EXPECT_FALSE(s.cam->lookingBack());
    s.drive(1.0f, 0.0f, 0.0f, 1.0f, "stopped");
    EXPECT_GT(s.behind(), 0.8f * full);
    // A long one turns it round; forwards again turns it back.
    s.drive(3.0f, -1.0f, 0.0f, 0.0f, "reversing");
    EXPECT_TRUE(s.cam->lookingBack());
    EXPECT_LT(s.behind(), -0.8f * full);
    s.drive(4.0f, 1.0f, 0.0f, 0.0f, "driving off forwards");
    ASSERT_GT(s.car.controller->speed(), 3.0f) << "the car goes forwards";
    EXPECT_FALSE(s.cam->lookingBack());
    EXPECT_GT(s.behind(), 0.8f * full);
}

// Heading of the camera over the ground (degrees, 0 north along +z).
float yawOf(const Vec3& f) { return glm::degrees(std::atan2(f.x, f.z)); }

TEST(ChaseCamera, ThroughASlideItLooksAlongThePathNotTheNose) {
    struct Case {
        float slip;      // (degrees) of the nose from the way the car travels
        float expected;  // (degrees) the camera's heading from the travel
        float within;
    };
    // Followed fully up to 60 degrees; a car spun round (sliding backwards)
    // is followed by its nose again, bounded as ever.
    const Case cases[] = {{0, 0, 3}, {25, 0, 5}, {40, 0, 6}, {55, 0, 8}, {-40, 0, 6}, {160, 160, 10}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "slip " << c.slip);
        Stage s({0, 0.6f, -100}, 0.0f);
        // Moved by hand along +z at 15 m/s, its nose turned by the slip angle.
        s.car.body->setKinematic(true);
        SceneObject& target = s.target();
        const Quat nose = glm::angleAxis(glm::radians(c.slip), Vec3(0, 1, 0));
        target.setWorldPose(target.worldPosition(), nose);
        s.frame("placed");
        for (int i = 0; i < 100; ++i) {
            s.car.body->movePosition(target.worldPosition() + Vec3(0.0f, 0.0f, 15.0f * 0.02f));
            s.car.body->moveRotation(nose);
            s.frame("sliding");
        }
        const float travelled = std::remainder(yawOf(s.cam->object().forward()) - 0.0f, 360.0f);
        EXPECT_NEAR(travelled, c.expected, c.within) << "(degrees) the camera's heading from the car's path";
    }
}

TEST(ChaseCamera, TheFieldOfViewWidensALittleWithSpeedAndEasesBack) {
    Stage s({-50, 0.6f, -100}, 0.0f);
    s.inTheOpen = true;
    s.car.controller->settings.maxDriveForce = 10.0f;  // (kN) put down without wheelspin
    s.drive(0.5f, 0.0f, 0.0f, 0.0f, "standing");
    const float standing = s.view->fieldOfView;
    EXPECT_NEAR(standing, s.cam->views[0].fieldOfView, 0.05f);
    float last = standing;
    float largestStep = 0.0f;
    for (int i = 0; i < 300; ++i) {
        s.drive(0.02f, 1.0f, 0.0f, 0.0f, "speeding up");
        largestStep = std::max(largestStep, std::fabs(s.view->fieldOfView - last));
        last = s.view->fieldOfView;
    }
    const float speed = glm::length(s.car.body->velocity());
    ASSERT_GT(speed, 15.0f) << "(m/s) the car got going";
    const float full = std::min(speed / s.cam->wideSpeed, 1.0f) * s.cam->speedFieldOfView;
    EXPECT_GT(s.view->fieldOfView, standing + 0.6f * full) << "at " << speed << " m/s";
    EXPECT_LE(s.view->fieldOfView, standing + s.cam->speedFieldOfView + 1e-3f) << "a little, no more";
    EXPECT_LT(largestStep, 0.25f) << "(degrees in a frame) it eases";
    s.drive(5.0f, 0.0f, 0.0f, 1.0f, "stopping");
    EXPECT_NEAR(s.view->fieldOfView, standing, 0.3f);
}

TEST(ChaseCamera, ATargetTurningAtAnyRateStaysInViewAndTheLagIsBounded) {
    struct Case {
        float degreesPerSecond;
        float metresPerSecond;
    };
    for (const Case& c : {Case{90, 0}, Case{360, 10}, Case{1080, 20}, Case{-720, 5}}) {
        SCOPED_TRACE(c.degreesPerSecond);
        Stage s({0, 0.6f, -40}, 0.0f);
        // Turned by hand, not by its wheels: any rate, exactly.
        s.car.body->setKinematic(true);
        SceneObject& target = s.target();
        float yaw = 0.0f;
        for (int i = 0; i < 150; ++i) {
            yaw += c.degreesPerSecond * 0.02f;
            const Vec3 p = target.worldPosition() + Vec3(std::sin(glm::radians(yaw)), 0, std::cos(glm::radians(yaw))) *
                                                        (c.metresPerSecond * 0.02f);
            target.setWorldPose({std::clamp(p.x, -4.0f, 4.0f), 0.6f, std::clamp(p.z, -50.0f, 20.0f)},
                                glm::angleAxis(glm::radians(yaw), Vec3(0, 1, 0)));
            s.frame("turning");
            const Vec3 f = s.cam->object().forward();
            const float cameraYaw = glm::degrees(std::atan2(f.x, f.z));
            const float lag = std::remainder(yaw - cameraYaw, 360.0f);
            ASSERT_LE(std::fabs(lag), s.cam->maxHeadingLag + 15.0f) << "frame " << i;  // it looks a little ahead
        }
    }
}

TEST(ChaseCamera, ComesInFrontOfAWallOrAHillAndEasesBackOut) {
    struct Case {
        const char* what;
        Vec3 at;
        float yaw;  // (degrees) 0 faces north (+z), up the hill
    };
    // Backed up to the wall (facing west, the camera's place behind the wall),
    // and at the foot of the hill facing away from it.
    const Case cases[] = {{"the wall", {kWallX - 2.6f, 0.6f, 0.0f}, -90.0f}, {"the hill", {0.0f, 0.6f, 30.5f}, 180.0f}};
    for (const Case& c : cases) {
        for (const Mode mode : {Mode::Chase, Mode::FarChase}) {
            SCOPED_TRACE(std::string(c.what) + (mode == Mode::Chase ? ", chase" : ", far chase"));
            Stage s(c.at, c.yaw, mode);
            s.drive(0.5f, 0.0f, 0.0f, 0.0f, "standing in front of it");
            EXPECT_LT(s.cam->boomLength(), s.cam->fullBoomLength() - 1.0f) << "the camera came in";
            // Driving away, the camera goes back out to its full distance, smoothly.
            float last = s.cam->boomLength();
            float largestStep = 0.0f;
            for (int i = 0; i < 250; ++i) {
                s.drive(0.02f, 0.5f, 0.0f, 0.0f, "driving away");
                largestStep = std::max(largestStep, s.cam->boomLength() - last);
                last = s.cam->boomLength();
            }
            EXPECT_NEAR(s.cam->boomLength(), s.cam->fullBoomLength(), 0.25f);
            EXPECT_LT(largestStep, 0.2f) << "(m in a frame) it eases out, it does not jump";
        }
    }
}

TEST(ChaseCamera, TheBonnetViewRidesOnTheCarLookingAhead) {
    Stage s({0, 0.6f, -40}, 0.0f, Mode::Bonnet);
    for (int i = 0; i < 150; ++i) {
        s.car.controller->throttleInput = 1.0f;
        s.car.controller->steerInput = i > 60 ? 1.0f : 0.0f;
        s.ps.run(0.02f);
        ASSERT_GT(glm::dot(s.cam->object().forward(), s.target().forward()), 0.95f);
        ASSERT_LT(glm::length(s.cam->object().worldPosition() - s.target().worldPosition()), 2.0f);
    }
    s.cam->nextCameraMode();
    EXPECT_EQ(s.cam->mode(), Mode::Chase);
    s.frame("back to the chase view");
}

}  // namespace
