// The "testground" world as the quick start loads it: its scenery, the car
// the test-drive harness brings (the vehicle template, or a stand-in when
// there is none), driven from the keys, and a drive into the water pool.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "content/Content.h"
#include "game/core/Registry.h"
#include "game/driving/TestDriveHarness.h"
#include "physics/PhysicsFixture.h"
#include "platform/input/Input.h"
#include "platform/physics/Surface.h"
#include "platform/render/Camera.h"
#include "platform/render/Light.h"
#include "platform/render/MeshRenderer.h"
#include "platform/scene/Layers.h"
#include "platform/scene/SceneManager.h"
#include "platform/vehicle/VehicleCamera.h"
#include "support/GameFixture.h"

namespace {

using namespace engine;

// A test ground loaded in a fresh game process with a physics world.
struct Ground {
    explicit Ground(const std::string& car) {
        content::registerContent();
        game::Registry::setSelectedVehicle(car);
        game->scenes().loadSceneNow("testground");
        game.frames(2);  // the harness starts and brings the car
    }
    ~Ground() { world.reset(); }
    SceneObject* find(const char* name) { return game->findObjectByName(name); }
    VehicleController* car() {
        SceneObject* o = find("TestDrive");
        auto* harness = o ? o->getComponent<game::TestDriveHarness>() : nullptr;
        return harness ? harness->vehicle() : nullptr;
    }
    void hold(Key key, float seconds) {
        Input::setKey(key, true);
        game.frames(static_cast<int>(seconds / 0.02f));
        Input::setKey(key, false);
        game.frames(1);
    }

    testing_support::TestGame game;
    std::unique_ptr<PhysicsWorld> world = std::make_unique<PhysicsWorld>(*game);
};

// Notes the trigger volumes its object enters.
class Entered : public Component {
public:
    std::vector<SceneObject*> volumes;
    void onTriggerEnter(Collider& other) override { volumes.push_back(&other.object()); }
};

TEST(TestGround, HasItsScenery) {
    Ground g("MustangDefault");
    const TerrainCollider* terrain = TerrainCollider::active();
    ASSERT_NE(terrain, nullptr);
    EXPECT_EQ(terrain->heightField->resolutionX, 256);
    EXPECT_EQ(terrain->heightField->resolutionZ, 256);
    EXPECT_EQ(terrain->sampleHeight(0.0f, 0.0f), 0.0f);  // the flat start
    EXPECT_GT(terrain->sampleHeight(-40.0f, 100.0f), 10.0f);  // the top of the slope
    EXPECT_LT(terrain->sampleHeight(50.0f, -50.0f), -2.0f);  // the pool's hollow

    SceneObject* pool = g.find("WaterPool");
    ASSERT_NE(pool, nullptr);
    EXPECT_EQ(pool->layer(), Layers::nameToLayer("Water"));
    EXPECT_TRUE(pool->getComponent<BoxCollider>()->isTrigger);
    ASSERT_NE(g.find("TriggerBox"), nullptr);
    EXPECT_TRUE(g.find("TriggerBox")->getComponent<BoxCollider>()->isTrigger);
    // The ramp's lip stands well above the ground, under a ray from above.
    RaycastHit hit;
    ASSERT_TRUE(g.world->raycast({0, 20, 49.5f}, {0, -1, 0}, hit));
    EXPECT_EQ(hit.object()->name(), "Ramp");
    EXPECT_GT(hit.point.y, 2.0f);
    // Everything a renderer will draw has a mesh.
    for (const char* name : {"Terrain", "Ramp", "Surface", "TriggerBox"}) {
        const MeshRenderer* r = g.find(name) ? g.find(name)->getComponent<MeshRenderer>() : nullptr;
        ASSERT_NE(r, nullptr) << name;
        EXPECT_GT(r->mesh->triangleCount(), 0u) << name;
    }
    EXPECT_NE(g.game->findObjectWithTag("StartPosition"), nullptr);
    EXPECT_NE(g.game->findObjectWithTag("RepairPoint"), nullptr);
    ASSERT_NE(g.game->findObjectWithTag("MainCamera"), nullptr);
    EXPECT_NE(g.game->findObjectWithTag("MainCamera")->getComponent<VehicleCamera>(), nullptr);
    EXPECT_EQ(g.find("Sun")->getComponent<Light>()->kind, Light::Kind::Directional);
}

// The straight and the skidpad: asphalt slabs with their tops on the ground
// (a point on the top face, inside it, is what a wheel stands on; Bullet's
// own ray test is not exact against a box kilometres long), a straight of
// more than 600 m with its start at its southern end facing along it, the
// skidpad's start on its circle facing along it, and the edge hills open
// where the straight leaves the field.
TEST(TestGround, HasAStraightAndASkidpadWithStartsFacingAlongThem) {
    Ground g("MustangDefault");
    // Whether the point (world x, z) lies on the slab's top face, and how high that is.
    const auto onTop = [](const SceneObject& slab, Vec3 p, float* top) {
        const BoxCollider* box = slab.getComponent<BoxCollider>();
        if (!box) return false;
        const Vec3 local = glm::inverse(slab.worldRotation()) * (p - slab.worldPosition()) - box->center;
        *top = slab.worldPosition().y + box->center.y + box->size.y * 0.5f;
        return std::fabs(local.x) <= box->size.x * 0.5f && std::fabs(local.z) <= box->size.z * 0.5f;
    };
    SceneObject* straight = g.find("Straight");
    SceneObject* straightStart = g.find("StraightStart");
    ASSERT_NE(straight, nullptr);
    ASSERT_NE(straightStart, nullptr);
    EXPECT_EQ(straight->getComponent<BoxCollider>()->surface, Surface::Asphalt);
    const Vec3 s = straightStart->worldPosition();
    const Vec3 along = straightStart->forward();
    float top = 0.0f;
    for (float d : {0.0f, 300.0f, 600.0f, 2000.0f}) {
        EXPECT_TRUE(onTop(*straight, s + along * d, &top)) << d << " m along";
        EXPECT_NEAR(top, s.y, 1e-4f);
    }
    EXPECT_FALSE(onTop(*straight, s - along * 20.0f, &top)) << "the start stands at the straight's end";
    const TerrainCollider* terrain = TerrainCollider::active();
    EXPECT_LT(terrain->sampleHeight(s.x, 127.0f), 0.1f) << "the hills open for the straight";
    EXPECT_GT(terrain->sampleHeight(s.x - 40.0f, 127.0f), 5.0f) << "and stand beside it";

    SceneObject* pad = g.find("Skidpad");
    SceneObject* padStart = g.find("SkidpadStart");
    ASSERT_NE(pad, nullptr);
    ASSERT_NE(padStart, nullptr);
    EXPECT_EQ(pad->getComponent<BoxCollider>()->surface, Surface::Asphalt);
    const Vec3 p = padStart->worldPosition();
    const Vec3 centre = pad->worldPosition();
    const Vec3 out = glm::normalize((p - centre) * Vec3(1, 0, 1));
    EXPECT_NEAR(glm::length((p - centre) * Vec3(1, 0, 1)), 25.0f, 0.01f) << "on the circle";
    EXPECT_NEAR(glm::dot(padStart->forward(), out), 0.0f, 1e-4f) << "facing along it";
    for (float a = 0.0f; a < 6.3f; a += 0.5f) {
        EXPECT_TRUE(onTop(*pad, centre + 28.0f * Vec3(std::cos(a), 0.0f, std::sin(a)), &top))
            << "the circle lies on the pad";
        EXPECT_NEAR(top, p.y, 1e-4f);
    }
}

// With the template of the car and with the stand-in for a name that has none.
class TestGroundCar : public ::testing::TestWithParam<const char*> {};

TEST_P(TestGroundCar, IsBroughtToTheStartAndDrivenFromTheKeys) {
    Ground g(GetParam());
    VehicleController* car = g.car();
    ASSERT_NE(car, nullptr);
    EXPECT_EQ(g.game->findObjectWithTag("MainCamera")->getComponent<VehicleCamera>()->target(), &car->object());
    g.game.frames(50);
    EXPECT_EQ(car->groundedWheelCount(), 4);
    EXPECT_LT(glm::length(car->object().worldPosition() * Vec3(1, 0, 1)), 0.5f);

    g.hold(Key::W, 2.0f);
    const float forward = car->speed();
    EXPECT_GT(forward, 3.0f);
    EXPECT_GT(car->object().worldPosition().z, 2.0f);  // northwards, towards the ramp

    Input::setKey(Key::S, true);
    ASSERT_TRUE(g.game.framesUntil([&] { return car->speed() < -1.0f; }, 400)) << "S brakes, then reverses";
    Input::setKey(Key::S, false);
    g.game.frames(1);
    EXPECT_EQ(car->throttleInput, 0.0f);

    // A and D steer, Space pulls the hand brake.
    Input::setKey(Key::D, true);
    Input::setKey(Key::Space, true);
    g.game.frames(1);
    EXPECT_EQ(car->steerInput, 1.0f);
    EXPECT_EQ(car->handbrakeInput, 1.0f);
    Input::setKey(Key::D, false);
    Input::setKey(Key::A, true);
    Input::setKey(Key::Space, false);
    g.game.frames(1);
    EXPECT_EQ(car->steerInput, -1.0f);
    EXPECT_EQ(car->handbrakeInput, 0.0f);
    Input::setKey(Key::A, false);
}

INSTANTIATE_TEST_SUITE_P(Cars, TestGroundCar, ::testing::Values("MustangDefault", "NoSuchCar"));

TEST(TestGround, DrivingIntoThePoolEntersTheWater) {
    Ground g("NoSuchCar");
    VehicleController* car = g.car();
    ASSERT_NE(car, nullptr);
    auto& entered = car->object().addComponent<Entered>();
    // On the pool's western shore, facing it.
    car->object().setWorldPose({28.0f, 0.5f, -50.0f}, glm::angleAxis(glm::radians(90.0f), Vec3(0, 1, 0)));
    g.game.frames(25);
    g.hold(Key::W, 4.0f);
    const int water = Layers::nameToLayer("Water");
    const auto wet = std::find_if(entered.volumes.begin(), entered.volumes.end(),
                                  [&](SceneObject* o) { return o->layer() == water; });
    ASSERT_NE(wet, entered.volumes.end()) << "the car never reached the water";
    EXPECT_EQ((*wet)->name(), "WaterPool");
}

}  // namespace
