/*
 * Spawns the game's cars and wheel parts from the registered content and checks that they are
 * complete, stand still on their wheels, set off triggers and differ in shape. The fixture
 * registers the content and holds the game and its physics world; spawn() sets the game phase and
 * instantiates, and g.frames() steps the game so that physics and triggers can act. The driving
 * tests destroy one car before they spawn the next, so the cars do not meet. The shape and stats
 * tests need no spawned car: they hash meshes and icons or compare the derived physics figures.
 * The loops run over the content's and the car table's own lists, so a car added there is checked
 * as well.
 */
#include <gtest/gtest.h>

#include <functional>
#include <set>
#include <string>
#include <vector>

#include "content/Content.h"
#include "content/Layers.h"
#include "content/vehicles/CarBody.h"
#include "content/vehicles/CarLooks.h"
#include "content/vehicles/Handling.h"
#include "content/vehicles/Sprites.h"
#include "content/vehicles/VehicleContent.h"
#include "content/vehicles/WheelParts.h"
#include "game/core/GameManager.h"
#include "game/vehicle/DefaultCarTable.h"
#include "game/vehicle/VehicleCustomizer.h"
#include "platform/log/Trace.h"
#include "platform/physics/Collider.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/Rigidbody.h"
#include "platform/vehicle/VehicleAudio.h"
#include "platform/vehicle/VehicleController.h"
#include "platform/vehicle/VehicleDamage.h"
#include "platform/vehicle/VehicleLights.h"
#include "support/GameFixture.h"

using game::Enums;

namespace {

class TemplatesTest : public ::testing::Test {
protected:
    // The content has to be registered before a test's first spawn, and the fixture is built anew
    // for each test, so this runs ahead of every test body.
    TemplatesTest() : physics(g.get()) { content::registerContent(); }

    // The phase is set before instantiate, so components already see it while the car is being
    // built. It lives in the GameManager singleton and stays as set until the next spawn.
    engine::SceneObject* spawn(const std::string& path, Enums::GamePhase phase) {
        game::GameManager::instance().gamePhase = phase;
        return g->instantiate(path, g.scene());
    }
    // One log event with a level other than "verbose" is enough to fail. Events of other types,
    // and log events without a level, do not count against the car.
    static bool quiet(const engine::TraceRecorder& rec) {
        for (const auto& e : rec.ofType("log"))
            if (e.contains("level") && e["level"] != "verbose") return false;
        return true;
    }
    // A fingerprint of a mesh's shape, to tell designs apart.
    static size_t fingerprint(const engine::Mesh& m) {
        // Starting from the vertex count and multiplying before each XOR makes the result depend
        // on the order of the vertices as well as their positions. Only positions go in: two
        // meshes that differ just in normals, colours or indices get the same value.
        size_t h = m.vertices.size();
        for (const engine::Vertex& v : m.vertices)
            for (float f : {v.position.x, v.position.y, v.position.z}) h = h * 1000003u ^ std::hash<float>{}(f);
        return h;
    }

    // Must stay declared above physics: members are built in declaration order and destroyed in
    // reverse, and physics takes g's pointer in the constructor.
    testing_support::TestGame g;
    engine::PhysicsWorld physics;
};

TEST_F(TemplatesTest, CarNamesAreTheTableAndTheEnumeration) {
    std::set<std::string> expected;
    // The expected names are the union of two sources, so a car in both the enumeration and the
    // table counts once, and a car in just one of them must still be offered.
    for (std::string_view n : game::EnumNames<Enums::Cars>::names) expected.emplace(n);
    for (const game::CarDataHolder& c : game::defaultCarTable()) expected.insert(c.carName);
    const std::vector<std::string> names = content::carNames();
    EXPECT_EQ(std::set<std::string>(names.begin(), names.end()), expected);
    // The set comparison above cannot see repeats. A list of A, A, B gives the same set as A, B,
    // but its size is 3 against 2, so this line catches it.
    EXPECT_EQ(names.size(), expected.size());
}

TEST_F(TemplatesTest, EveryGameVehicleIsACompleteDrivableCar) {
    for (const std::string& name : content::carNames()) {
        // Puts the car's name into each failure message of this round; otherwise a failure in the
        // loop would not tell which car it was.
        SCOPED_TRACE(name);
        // Has to exist before the spawn, as quiet() judges what was logged while the car was
        // built.
        engine::TraceRecorder rec;
        engine::SceneObject* car = spawn("Vehicles/" + name, Enums::GamePhase::Started);
        // ASSERT leaves the whole test, so the remaining cars go unchecked; it is used where the
        // next lines dereference the pointer. EXPECT notes the failure and carries on with the
        // same car.
        ASSERT_NE(car, nullptr);
        EXPECT_TRUE(quiet(rec));
        EXPECT_EQ(car->layer(), content::kLayerPlayer);
        EXPECT_TRUE(car->compareTag("Player"));
        EXPECT_NE(car->getComponent<engine::Rigidbody>(), nullptr);
        EXPECT_NE(car->getComponent<engine::VehicleController>(), nullptr);
        EXPECT_NE(car->getComponent<engine::VehicleAudio>(), nullptr);
        EXPECT_NE(car->getComponent<engine::VehicleDamage>(), nullptr);
        EXPECT_NE(car->getComponent<engine::VehicleLights>(), nullptr);
        EXPECT_NE(car->find("bottom"), nullptr);
        EXPECT_NE(car->find("top"), nullptr);
        auto* body = car->getComponent<engine::BoxCollider>();
        ASSERT_NE(body, nullptr);
        EXPECT_FALSE(body->isTrigger);
        // The cargo area is an object of its own because a layer belongs to an object: the body
        // reports the player layer and this box the truck layer. The trigger test further down
        // depends on that split.
        engine::SceneObject* cargo = car->find("CargoArea");
        ASSERT_NE(cargo, nullptr);
        EXPECT_EQ(cargo->layer(), content::kLayerTruck);
        ASSERT_NE(cargo->getComponent<engine::BoxCollider>(), nullptr);
        EXPECT_TRUE(cargo->getComponent<engine::BoxCollider>()->isTrigger);

        const game::VehicleCustomizer* c = car->getComponent<game::VehicleCustomizer>();
        ASSERT_NE(c, nullptr);
        EXPECT_TRUE(c->bodyColorRenderer && c->windowGlassRenderer && c->body);
        g.frames(1);
        for (size_t i = 0; i < 4; ++i) {
            EXPECT_TRUE(c->wheelParents[i] && c->wheelColliders[i] && c->wheelCaliper[i]);
            // The caliper comes first, so the fitted disk and tyre are children 1 and 2.
            EXPECT_EQ(c->wheelParents[i]->child(0)->name(), "Caliper");
            // Exactly three: caliper, disk and tyre. A fourth child would mean that a part was
            // fitted on top of another instead of replacing it.
            EXPECT_EQ(c->wheelParents[i]->childCount(), 3u);
        }
        g->destroy(car);
        g.frames(1);
    }
}

TEST_F(TemplatesTest, EveryShowroomModelCarriesOnlyItsLookAndCustomizer) {
    for (const game::CarDataHolder& data : game::defaultCarTable()) {
        SCOPED_TRACE(data.carName);
        engine::TraceRecorder rec;
        engine::SceneObject* model = spawn("Vehicles/" + data.carName + "Customize", Enums::GamePhase::NotStarted);
        ASSERT_NE(model, nullptr);
        EXPECT_TRUE(quiet(rec));
        EXPECT_EQ(model->getComponent<engine::Rigidbody>(), nullptr);
        std::vector<engine::Collider*> colliders;
        model->getComponentsInChildren(colliders, true);
        EXPECT_TRUE(colliders.empty());
        const game::VehicleCustomizer* c = model->getComponent<game::VehicleCustomizer>();
        ASSERT_NE(c, nullptr);
        // The customizer must carry the table's plain name, without the suffix of the path: the
        // model at "Vehicles/MercedesF1Customize" has to say "MercedesF1".
        EXPECT_EQ(c->thisCarName, data.carName);
        for (size_t i = 0; i < 4; ++i) EXPECT_TRUE(c->wheelParents[i] && c->wheelCaliper[i] && c->currentDisks[i]);
    }
}

TEST_F(TemplatesTest, EveryCarStandsOnItsWheels) {
    engine::SceneObject& ground = g.scene().createObject("Ground");
    ground.setLayer(content::kLayerGround);
    auto& box = ground.addComponent<engine::BoxCollider>();
    box.size = {400, 1, 400};
    // The box is 1 high and centred at -0.5, so its top face lies at y = 0 and the car's y can be
    // read directly as its height above the ground.
    box.center = {0, -0.5f, 0};
    for (const std::string& name : content::carNames()) {
        SCOPED_TRACE(name);
        engine::SceneObject* car = spawn("Vehicles/" + name, Enums::GamePhase::Started);
        ASSERT_NE(car, nullptr);
        // Set down 0.05 above the ground, so the suspension has to catch the car and come to rest
        // within the 150 frames before anything is measured.
        car->setWorldPosition({0, 0.05f, 0});
        g.frames(150);
        auto* controller = car->getComponent<engine::VehicleController>();
        EXPECT_EQ(controller->groundedWheelCount(), 4);
        // The car settles close to the height its meshes are modelled at.
        EXPECT_NEAR(car->worldPosition().y, 0.0f, 0.06f);
        EXPECT_LT(glm::length(car->getComponent<engine::Rigidbody>()->velocity()), 0.05f);
        // up().y is the cosine of the tilt, so 0.999 allows about 2.5 degrees of lean in any
        // direction.
        EXPECT_GT(car->up().y, 0.999f);
        g->destroy(car);
        g.frames(1);
    }
}

// Records what enters a trigger volume, as a job position or a water surface would.
class EntryLog : public engine::Component {
public:
    std::vector<int> layers;  // of the colliders' objects, in order of entry
    void onTriggerEnter(engine::Collider& other) override { layers.push_back(other.object().layer()); }
};

TEST_F(TemplatesTest, ACarEntersTriggersWithItsBodyAndItsCargoArea) {
    engine::SceneObject& ground = g.scene().createObject("Ground");
    auto& floor = ground.addComponent<engine::BoxCollider>();
    floor.size = {100, 1, 100};
    floor.center = {0, -0.5f, 0};
    engine::SceneObject& marker = g.scene().createObject("JobPosition");
    // With the size below, the volume spans x from -3 to 3, y from 0 to 2 and z from 7 to 13. The
    // car is later put at z = 10, its middle.
    marker.setLocalPosition({0, 1, 10});
    auto& volume = marker.addComponent<engine::BoxCollider>();
    volume.isTrigger = true;
    volume.size = {6, 2, 6};
    auto& log = marker.addComponent<EntryLog>();

    for (const char* name : {"Raptor", "MercedesF1"}) {
        SCOPED_TRACE(name);
        // The log belongs to the marker, which outlives the cars, so the first car's entries must
        // go before the second is judged.
        log.layers.clear();
        engine::SceneObject* car = spawn(std::string("Vehicles/") + name, Enums::GamePhase::Started);
        g.frames(5);
        // Shows that the car starts outside the volume; entries found later can then only come
        // from the move.
        EXPECT_TRUE(log.layers.empty());
        car->setWorldPosition({0, 0.05f, 10});  // moved into the volume, as a drive would bring it
        g.frames(3);
        // A set, because neither the order of entry nor the number of colliders per layer matters,
        // only that both layers turn up.
        const std::set<int> entered(log.layers.begin(), log.layers.end());
        EXPECT_TRUE(entered.count(content::kLayerPlayer));  // what water and checkpoints look for
        EXPECT_TRUE(entered.count(content::kLayerTruck));   // what a job position looks for
        g->destroy(car);
        g.frames(2);
    }
}

TEST_F(TemplatesTest, EveryWheelPartIsANamedColourableObject) {
    for (int n = 0; n < 45; ++n) {
        engine::SceneObject* disk = g->instantiate("Wheels/Prefabs/Disk_" + std::to_string(n), g.scene());
        ASSERT_NE(disk, nullptr) << n;
        // rfind with position 0 can match only at the very start, so this is a prefix test:
        // "Disk_7" gives 0, while a name with "Disk" further in gives npos.
        EXPECT_EQ(disk->name().rfind("Disk", 0), 0u);
        auto* r = disk->getComponent<engine::MeshRenderer>();
        ASSERT_NE(r, nullptr);
        ASSERT_TRUE(r->mesh);
        r->material().color = {1, 0, 0, 1};
        EXPECT_EQ(r->drawnMaterial()->color, (engine::Color{1, 0, 0, 1}));
        EXPECT_NE(r->sharedMaterial()->color, (engine::Color{1, 0, 0, 1}));  // painting one paints no other
    }
    for (int n = 0; n < 9; ++n) {
        engine::SceneObject* tyre = g->instantiate("Wheels/Prefabs/Tyre_" + std::to_string(n), g.scene());
        ASSERT_NE(tyre, nullptr) << n;
        EXPECT_EQ(tyre->name().rfind("Tyre", 0), 0u);
        ASSERT_NE(tyre->getComponent<engine::MeshRenderer>(), nullptr);
    }
}

TEST_F(TemplatesTest, EveryDiskTyreAndCarHasItsOwnShapeWithinTheTriangleBudget) {
    std::set<size_t> disks, tyres, diskIcons, tyreIcons;
    // Checks an icon's texture and width, then hashes its bytes in order, so the same bytes in
    // other places normally give another value.
    auto pixels = [](const engine::SpriteRef& s) {
        EXPECT_TRUE(s && s->texture);
        EXPECT_EQ(s->texture->width, 64);
        size_t h = 0;
        for (std::uint8_t b : s->texture->rgba) h = h * 131u + b;
        return h;
    };
    for (int n = 0; n < 45; ++n) {
        const engine::Mesh& m = *content::diskMesh(n);
        EXPECT_LE(m.triangleCount(), 1500u) << n;
        disks.insert(fingerprint(m));
        diskIcons.insert(pixels(content::findSprite("Wheels/Sprites/Disk" + std::to_string(n))));
    }
    for (int n = 0; n < 9; ++n) {
        const engine::Mesh& m = *content::tyreMesh(n);
        EXPECT_LE(m.triangleCount(), 1500u) << n;
        tyres.insert(fingerprint(m));
        tyreIcons.insert(pixels(content::findSprite("Wheels/Sprites/Tyre" + std::to_string(n))));
    }
    // A set keeps equal values once, so 45 entries from 45 disks means that no two share a shape.
    // One repeated design would leave 44.
    EXPECT_EQ(disks.size(), 45u);
    EXPECT_EQ(diskIcons.size(), 45u);
    EXPECT_EQ(tyres.size(), 9u);
    EXPECT_EQ(tyreIcons.size(), 9u);
    // The disks run from 0 to 44, so 45 is the first number past the end and must give null rather
    // than some other disk's icon.
    EXPECT_EQ(content::findSprite("Wheels/Sprites/Disk45"), nullptr);

    std::set<size_t> shells;
    for (const content::CarLook& look : content::carLooks()) {
        // All looks are built with the same two figures, so a difference between shells comes from
        // the look itself.
        const content::CarMeshes& m = content::carMeshes(look, 0.45f, 0.45f);
        const size_t triangles = m.shell->triangleCount() + m.glass->triangleCount() + m.details->triangleCount() +
                                 m.headLights->triangleCount() + m.brakeLights->triangleCount();
        EXPECT_LE(triangles, 4000u) << look.name;
        EXPECT_GT(m.glass->triangleCount(), 0u) << look.name;
        shells.insert(fingerprint(*m.shell));
    }
    EXPECT_EQ(shells.size(), content::carLooks().size());
}

TEST_F(TemplatesTest, DrivingCharacterFollowsTheShowroomStats) {
    struct Built {
        game::CarDataHolder data;
        engine::VehicleRigSpec spec;
    };
    std::vector<Built> cars;
    // Each car in the table needs a look of the same name, as the result of findLook is
    // dereferenced here.
    for (const game::CarDataHolder& d : game::defaultCarTable())
        cars.push_back({d, content::carPhysicsFor(d, *content::findLook(d.carName), 0.45f).rig});
    // Goes through all ordered pairs, so each two cars meet both ways round and the strict
    // comparison applies in one of them. Cars with equal stats are held to nothing. The speed rule
    // stands before the continue and so binds the single-seater too.
    for (const Built& a : cars) {
        for (const Built& b : cars) {
            SCOPED_TRACE(a.data.carName + " / " + b.data.carName);
            if (a.data.speed > b.data.speed) {
                EXPECT_GT(a.spec.settings.maxSpeedForward, b.spec.settings.maxSpeedForward);
            }
            // The single-seater is the one car built to its own rules: slicks and a racing suspension.
            if (a.data.carName == "MercedesF1" || b.data.carName == "MercedesF1") continue;
            if (a.data.offroad > b.data.offroad) {
                EXPECT_GT(a.spec.suspensionDistance, b.spec.suspensionDistance);
            }
            if (a.data.handling > b.data.handling) {
                EXPECT_GT(a.spec.settings.frontTyres.grip, b.spec.settings.frontTyres.grip);
            }
        }
    }
    // Returns a copy of the spec; a name that is not in the table gives a default-built one.
    const auto find = [&](const char* n) {
        for (const Built& b : cars)
            if (b.data.carName == n) return b.spec;
        return engine::VehicleRigSpec{};
    };
    const engine::VehicleRigSpec f1 = find("MercedesF1"), raptor = find("Raptor");
    // Lighter than a third: against a Raptor of 2400 the single-seater would have to stay below
    // 800.
    EXPECT_LT(f1.mass * 3.0f, raptor.mass);
    // Force divided by mass is acceleration, so this compares how hard the cars can pull away, not
    // the raw force, which the heavier Raptor needs more of.
    EXPECT_GT(f1.settings.maxDriveForce / f1.mass, 1.5f * raptor.settings.maxDriveForce / raptor.mass);
    EXPECT_GT(f1.settings.maxSpeedForward, 1.5f * raptor.settings.maxSpeedForward);
    EXPECT_GT(f1.settings.downforce, 10.0f * raptor.settings.downforce);
    EXPECT_LT(f1.suspensionDistance * 3.0f, raptor.suspensionDistance);
    // Stiffness is taken per unit of mass, since a heavy car needs a stronger spring just to ride
    // the same. For a linear spring, three times the ratio means a natural frequency about 1.7
    // times as high.
    EXPECT_GT(f1.suspensionSpring.spring / f1.mass, 3.0f * raptor.suspensionSpring.spring / raptor.mass);
    // Every damper leaves room for the suspension balance's 2000.
    for (const Built& b : cars) EXPECT_GE(b.spec.suspensionSpring.damper, 2600.0f) << b.data.carName;
}

}  // namespace
