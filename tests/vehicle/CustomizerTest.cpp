/*
 * Creates cars from templates and checks what the customizers make of them: fitted parts, colours,
 * wheel sizes, suspension and drive settings. A test usually changes a car's CarDataHolder record,
 * calls spawn(), runs one frame so that replaced parts are gone, and then reads the instance's
 * components. The record must be changed before the spawn, since the tests expect the tuning on
 * the new instance. GameManager is shared state: a spawn sets its phase, and the tests then read
 * the current record and wheel colliders from it. The last tests feed in unknown names and paths
 * and expect the template's own parts to remain.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "content/Content.h"
#include "content/vehicles/CarBody.h"
#include "content/vehicles/WheelParts.h"
#include "game/vehicle/DefaultCarTable.h"
#include "game/core/GameManager.h"
#include "game/garage/MainMenuManager.h"
#include "game/vehicle/DefaultVehicleCustomizer.h"
#include "game/vehicle/VehicleCustomizer.h"
#include "game/vehicle/VehicleTechnicalCustomizer.h"
#include "platform/log/Trace.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/scene/Templates.h"
#include "platform/vehicle/VehicleController.h"
#include "support/GameFixture.h"

using game::CarDataHolder;
using game::Enums;
using game::GameManager;
using game::MainMenuManager;
using game::VehicleCustomizer;

namespace {

// Sideways offset of a disk or tyre at thickness scale 1. It grows with the thickness: at scale
// 1.8 the offset is 1.8 / 18 = 0.1.
constexpr float kOffset = 1.0f / 18.0f;

class CustomizerTest : public ::testing::Test {
protected:
    // Members are built in declaration order, so g must stay declared before physics, which takes
    // the engine from it. Content is registered here, before any test body can ask for a template.
    CustomizerTest() : physics(g.get()) { content::registerContent(); }

    // Dereferences the lookup without a check, so the name must be one that has a record.
    CarDataHolder& record(const char* name) { return *MainMenuManager::Instance().findCar(name); }

    // A copy of the template, in the phase of the game that creates it.
    engine::SceneObject& spawn(const std::string& path, Enums::GamePhase phase = Enums::GamePhase::Started) {
        // The phase is set before the copy is made because creation depends on it: a car made in
        // NotStarted publishes no wheel colliders. The path must name a registered template; the
        // test for an unknown vehicle calls instantiate() itself.
        GameManager::instance().gamePhase = phase;
        engine::SceneObject* o = g->instantiate(path, g.scene());
        EXPECT_NE(o, nullptr) << path;
        return *o;
    }
    // Also finds a DefaultVehicleCustomizer, which is reached through its base class here. The car
    // must carry one of the two.
    static VehicleCustomizer& customizer(engine::SceneObject& car) { return *car.getComponent<VehicleCustomizer>(); }

    // The fitted parts of a wheel parent whose names start with the prefix.
    static std::vector<engine::SceneObject*> parts(const engine::SceneObject& wheelParent, std::string_view prefix) {
        // Matching by prefix is needed because fitted copies carry a number and "(Clone)", as in
        // "Disk_0(Clone)". A name shorter than the prefix just compares unequal, since substr()
        // stops at the end of the text.
        std::vector<engine::SceneObject*> out;
        for (engine::SceneObject* c : wheelParent.children())
            if (c->name().substr(0, prefix.size()) == prefix) out.push_back(c);
        return out;
    }
    static std::vector<std::string> warnings(const engine::TraceRecorder& rec) {
        // Log entries with no level and those marked verbose are left out, so routine lines do not
        // count; whatever other level an entry has, its text is returned.
        std::vector<std::string> out;
        for (const auto& e : rec.ofType("log"))
            if (e.contains("level") && e["level"] != "verbose") out.push_back(e["text"].get<std::string>());
        return out;
    }

    testing_support::TestGame g;
    engine::PhysicsWorld physics;
};

// With nothing changed in the record, the instance shows the defaults: disk 0, tyre 1, thickness
// scale 1 and the default balance.
TEST_F(CustomizerTest, AFreshMustangGameVehicle) {
    engine::TraceRecorder rec;
    engine::SceneObject& car = spawn("Vehicles/Mustang");
    g.frames(1);  // replaced parts go at the end of the frame
    VehicleCustomizer& c = customizer(car);
    GameManager& gm = GameManager::instance();

    EXPECT_EQ(c.thisCarName, "Mustang");
    EXPECT_EQ(gm.carDataHolder, &record("Mustang"));
    ASSERT_EQ(gm.wheelColliders.size(), 4u);
    EXPECT_FLOAT_EQ(c.body->localPosition().y, -0.08f);
    EXPECT_EQ(c.body->localPosition().z, 0.0f);
    // The wheel index splits at 2 throughout: wheels 2 and 3 get the negative offset and the half
    // turn, and they are also the pair whose damper is softened by the default balance.
    for (size_t i = 0; i < 4; ++i) {
        SCOPED_TRACE(i);
        engine::SceneObject& parent = *c.wheelParents[i];
        const std::vector<engine::SceneObject*> disks = parts(parent, "Disk");
        const std::vector<engine::SceneObject*> tyres = parts(parent, "Tyre");
        ASSERT_EQ(disks.size(), 1u);
        ASSERT_EQ(tyres.size(), 1u);
        EXPECT_EQ(disks[0]->name(), "Disk_0(Clone)");
        EXPECT_EQ(tyres[0]->name(), "Tyre_1(Clone)");
        EXPECT_EQ(c.currentDisks[i].get(), disks[0]);
        const float side = i >= 2 ? -kOffset : kOffset;
        for (engine::SceneObject* p : {disks[0], tyres[0]}) {
            EXPECT_EQ(p->localScale(), engine::Vec3(1.0f));
            EXPECT_FLOAT_EQ(p->localPosition().x, side);
            // A half turn about y is a quaternion with y equal to 1 or -1. Both signs mean the
            // same rotation, hence the absolute value.
            EXPECT_NEAR(std::fabs(p->localRotation().y), i >= 2 ? 1.0f : 0.0f, 1e-6f);
        }
        // Wheel size is applied to the node above the wheel parent. The wheel parent itself stays
        // at 1, so size and part thickness do not mix.
        EXPECT_FLOAT_EQ(parent.parent()->localScale().x, 1.28f);
        EXPECT_FLOAT_EQ(parent.localScale().x, 1.0f);

        engine::WheelCollider& w = *c.wheelColliders[i];
        EXPECT_EQ(gm.wheelColliders[i].get(), &w);
        EXPECT_FLOAT_EQ(w.radius, 0.43f);
        EXPECT_EQ(w.suspensionSpring.spring, c.wheelCollidersSpringValue);
        EXPECT_EQ(w.suspensionSpring.targetPosition, 0.0f);
        // Default balance 0.5 with suspension 5000: the rear pair softened by 50.
        EXPECT_FLOAT_EQ(w.suspensionSpring.damper, c.copyOfWheelCollidersDamperValue[i] - (i >= 2 ? 50.0f : 0.0f));

        EXPECT_EQ(disks[0]->getComponent<engine::MeshRenderer>()->drawnMaterial()->color,
                  engine::Color::rgba8(255, 161, 20, 255));
        EXPECT_EQ(c.wheelCaliper[i]->drawnMaterial()->color, engine::Color::rgba8(255, 25, 22, 255));
    }
    // Keeps the damper checks meaningful: full balance takes 2000 off, and a template damper at or
    // below that would end at the zero floor and hide the real amount.
    EXPECT_GT(c.copyOfWheelCollidersDamperValue[2], 2000.0f);
    EXPECT_EQ(c.bodyColorMaterial->color, engine::Color::rgba8(255, 255, 255, 255));
    EXPECT_EQ(c.windowGlassMaterial->color, engine::Color::rgba8(0, 0, 0, 171));
    EXPECT_TRUE(warnings(rec).empty());
    EXPECT_TRUE(rec.ofType("prefs").empty());  // creating a car writes nothing
}

TEST_F(CustomizerTest, StoredTuningReachesTheInstance) {
    CarDataHolder& m = record("Mustang");
    m.setSelectedCarDiskPath("Wheels/Prefabs/Disk_7");
    m.setSelectedCarTyrePath("Wheels/Prefabs/Tyre_4");
    m.wheelThickness(0.8f);
    // The tyre index is set before wheelSize() and agrees with the Tyre_4 path above, so the
    // returned radius belongs to the tyre that will be fitted and can be compared with it below.
    m.whichColliderIndex = 4;
    const game::WheelSizeValues size = m.wheelSize(0.5f, true);
    m.bodyHeight(1.0f);
    m.carTechnicalAttributes(1.0f, Enums::Sliders::SuspensionBalance);
    m.setCarSpecificColor(Enums::Colors::Body, {0.2f, 0.4f, 0.6f, 1});
    m.setCarSpecificColor(Enums::Colors::Disk, {0, 1, 0, 1});

    engine::SceneObject& car = spawn("Vehicles/Mustang");
    g.frames(1);
    VehicleCustomizer& c = customizer(car);
    // The stored 1.0 is a slider position, not a height. It comes out as 0.15 here, against -0.08
    // for the untouched car.
    EXPECT_FLOAT_EQ(c.body->localPosition().y, 0.15f);
    EXPECT_EQ(c.bodyColorMaterial->color, (engine::Color{0.2f, 0.4f, 0.6f, 1}));
    for (size_t i = 0; i < 4; ++i) {
        engine::SceneObject& parent = *c.wheelParents[i];
        ASSERT_EQ(parts(parent, "Disk").size(), 1u);
        EXPECT_EQ(parts(parent, "Disk")[0]->name(), "Disk_7(Clone)");
        EXPECT_EQ(parts(parent, "Tyre")[0]->name(), "Tyre_4(Clone)");
        // A thickness slider of 0.8 gives an x scale of 1.8, where the fresh car has 1. The disk's
        // offset below follows the same 1.8, so a wider wheel also moves further out.
        EXPECT_FLOAT_EQ(parts(parent, "Tyre")[0]->localScale().x, 1.8f);
        EXPECT_FLOAT_EQ(parts(parent, "Disk")[0]->localPosition().x, (i >= 2 ? -1.8f : 1.8f) / 18.0f);
        EXPECT_FLOAT_EQ(parent.parent()->localScale().x, size.rootScale);
        // The tyre is drawn at the physics radius (its mesh is modelled at kTyreRadius).
        EXPECT_NEAR(parts(parent, "Tyre")[0]->lossyScale().y * content::kTyreRadius, size.radius, 1e-4f);
        EXPECT_FLOAT_EQ(c.wheelColliders[i]->radius, size.radius);
        // Full balance: the rear pair loses 40 % of 5000.
        EXPECT_FLOAT_EQ(c.wheelColliders[i]->suspensionSpring.damper,
                        c.copyOfWheelCollidersDamperValue[i] - (i >= 2 ? 2000.0f : 0.0f));
        EXPECT_EQ(c.currentDisks[i]->getComponent<engine::MeshRenderer>()->drawnMaterial()->color,
                  (engine::Color{0, 1, 0, 1}));
    }
}

TEST_F(CustomizerTest, EveryTyreAtEveryWheelSizeIsDrawnAtItsRadiusInsideItsArches) {
    // Each car's showroom model and driven car with each tyre type bought at
    // the smallest, the middle and the largest wheel size: the tyre is drawn
    // at the radius the wheel rolls on, and that radius stays inside the
    // arches the car's body is cut with; the showroom's model stands on it.
    for (const game::CarDataHolder& table : game::defaultCarTable()) {
        CarDataHolder& car = record(table.carName.c_str());
        // The radius for the car's default tyre serves as the resting size. Both the arch radius
        // and the showroom model's ground lift are measured from it.
        const float atRest = table.wheelColliderSize[static_cast<size_t>(table.defaultTyreIndex)];
        const float arch = content::wheelArchRadius(atRest, VehicleCustomizer::largestWheelRadius(car));
        for (int tyre = 0; tyre < CarDataHolder::kTyreTypes; ++tyre) {
            for (float size : {0.0f, 0.5f, 1.0f}) {
                // Index, size and path are set together on each pass. If the path named another
                // tyre than the index, the drawn model and the computed radius would belong to
                // different tyres.
                car.whichColliderIndex = tyre;
                const game::WheelSizeValues v = car.wheelSize(size, true);
                car.setSelectedCarTyrePath("Wheels/Prefabs/Tyre_" + std::to_string(tyre));
                for (const char* kind : {"Customize", ""}) {
                    SCOPED_TRACE(testing::Message() << table.carName << kind << ", tyre " << tyre << ", size " << size);
                    // The empty suffix selects the driven car, any other the showroom model; the
                    // phase has to match, as it does in the game.
                    const bool showroom = *kind != '\0';
                    const Enums::GamePhase phase = showroom ? Enums::GamePhase::NotStarted : Enums::GamePhase::Started;
                    engine::SceneObject& model = spawn("Vehicles/" + table.carName + kind, phase);
                    g.frames(1);
                    VehicleCustomizer& c = customizer(model);
                    for (size_t i = 0; i < 4; ++i) {
                        const std::vector<engine::SceneObject*> fitted = parts(*c.wheelParents[i], "Tyre");
                        ASSERT_EQ(fitted.size(), 1u);
                        // lossyScale() takes in the scales of the parent nodes, so multiplying by
                        // the modelled radius gives the size really drawn, whichever node carries
                        // the scale.
                        const float drawn = fitted[0]->lossyScale().y * content::kTyreRadius;
                        EXPECT_NEAR(drawn, v.radius, 1e-4f) << "wheel " << i;
                        // The wheel must clear the arch by at least kLargestWheelClearance;
                        // touching it exactly would already fail.
                        EXPECT_LE(drawn, arch - content::kLargestWheelClearance + 1e-4f) << "wheel " << i;
                        if (!showroom) {
                            EXPECT_NEAR(c.wheelColliders[i]->radius, v.radius, 1e-6f) << "wheel " << i;
                        } else {
                            // The showroom's model stands on its tyres, its body carried up or down with them.
                            EXPECT_NEAR(fitted[0]->worldPosition().y - drawn, model.worldPosition().y, 1e-4f);
                            EXPECT_NEAR(c.body->localPosition().y - c.groundLift(), car.getBodyHeight(), 1e-5f);
                            // The lift is the change in radius from the resting size, so it is
                            // negative for a smaller wheel. A radius of 0.45 on a car resting at
                            // 0.43 would raise the body by 0.02, on top of the stored body height.
                            EXPECT_NEAR(c.groundLift(), v.radius - atRest, 1e-5f);
                        }
                    }
                    // Removes this model and runs a frame before the next one is made, so cars do
                    // not pile up in the scene over the nested loops.
                    g->destroy(&model);
                    g.frames(1);
                }
            }
        }
    }
}

// One row of the balance table. front is the amount expected off wheels 0 and 1, rear off wheels 2
// and 3.
struct BalanceCase {
    float balance;
    float suspension;
    float front, rear;  // taken off the template's damper
};

// The distance of the balance from 0.5 becomes a percentage of the suspension value, up to 40 at
// either end, and its sign picks the pair that loses damping. For 0.25 that is (0.25 - 0.5) * 2 *
// 40 = -20 %, so with 2500 the front pair loses 500. The percentage is rounded to one decimal:
// 0.503125 gives 0.25, rounds to 0.2, and takes 10 of 5000.
TEST_F(CustomizerTest, SuspensionBalanceRule) {
    const BalanceCase cases[] = {
        {0.5f, 5000, 0, 50},       // the middle counts as +1
        {1.0f, 5000, 0, 2000},     // all the way to the rear
        {0.0f, 5000, 2000, 0},     // all the way to the front
        {0.25f, 2500, 500, 0},     // -20 % of 2500
        {0.5f, 0, 0, 0},           // no suspension setting, nothing taken
        {0.503125f, 5000, 0, 10},  // 0.25 rounds to even: 0.2, not 0.3
        {0.50125f, 5000, 0, 5},    // 0.1
    };
    for (const BalanceCase& k : cases) {
        SCOPED_TRACE(k.balance);
        for (int i = 0; i < 4; ++i) {
            // A damper of 3000 is above the largest reduction in the table, 2000, so the floor at
            // zero cannot distort these rows. The check after the loop does reach it: 100 - 2000
            // is cut to 0.
            const float taken = 3000.0f - VehicleCustomizer::balancedDamper(3000.0f, i, k.balance, k.suspension, 40.0f);
            EXPECT_FLOAT_EQ(taken, i >= 2 ? k.rear : k.front) << "wheel " << i;
        }
    }
    // Never below zero, whatever the template's damper.
    EXPECT_EQ(VehicleCustomizer::balancedDamper(100.0f, 3, 1.0f, 5000.0f, 40.0f), 0.0f);
}

TEST_F(CustomizerTest, TheTechnicalCustomizerAddsUpgradesOnceAndReplacesTheRest) {
    engine::SceneObject& plain = spawn("Vehicles/Mustang");
    // Copied by value from a car made before any upgrade is stored, so it stays the baseline for
    // the sums below.
    const engine::VehicleSettings base = plain.getComponent<engine::VehicleController>()->settings;
    EXPECT_FLOAT_EQ(base.forceCurveShape, 0.3f);
    EXPECT_EQ(base.maxDriveSlip, 30.0f);

    CarDataHolder& m = record("Mustang");
    // These four bars are upgrades, which are worked into the template's own values. The three set
    // after the loop are plain ratios that replace the template's.
    for (Enums::Sliders s : {Enums::Sliders::EnginePower, Enums::Sliders::Turbo, Enums::Sliders::Brakes,
                             Enums::Sliders::Transmission})
        m.carPowerAttributes(1.0f, s);
    m.carTechnicalAttributes(0.8f, Enums::Sliders::TC);
    m.carTechnicalAttributes(0.6f, Enums::Sliders::EngineBalance);
    m.carTechnicalAttributes(0.3f, Enums::Sliders::BrakeBalance);

    engine::TraceRecorder rec;
    engine::SceneObject& tuned = spawn("Vehicles/Mustang");
    auto& tech = *tuned.getComponent<game::VehicleTechnicalCustomizer>();
    // A reference to the live settings, so the check after the second Initialize() sees whatever
    // that call changed.
    const engine::VehicleSettings& s = tuned.getComponent<engine::VehicleController>()->settings;
    EXPECT_FLOAT_EQ(s.forceCurveShape, 0.9f);
    EXPECT_EQ(s.maxDriveSlip, 6.0f);  // driftMinMax min at a full turbo bar
    // A full bar is worth 20 on top of the template's value, for drive force, brake force and top
    // speed alike. The ratios further down come out exactly as they were stored.
    EXPECT_FLOAT_EQ(s.maxDriveForce, base.maxDriveForce + 20.0f);
    EXPECT_FLOAT_EQ(s.maxBrakeForce, base.maxBrakeForce + 20.0f);
    EXPECT_FLOAT_EQ(s.maxSpeedForward, base.maxSpeedForward + 20.0f);
    EXPECT_FLOAT_EQ(s.tractionControlRatio, 0.8f);
    EXPECT_FLOAT_EQ(s.driveBalance, 0.6f);
    EXPECT_FLOAT_EQ(s.brakeBalance, 0.3f);
    EXPECT_EQ(rec.count("log", "text", "0.6 Drive balance"), 1);
    // Creation has already applied the upgrades. Without the guard against repeats the drive force
    // would now be 40 above the base instead of 20.
    tech.Initialize();  // a second call adds nothing
    EXPECT_FLOAT_EQ(s.maxDriveForce, base.maxDriveForce + 20.0f);

    // The lowest slip belongs to the car's record: the same full turbo bar ends at 5 here and at 6
    // for the car above.
    record("Ferrari").carPowerAttributes(1.0f, Enums::Sliders::Turbo);
    EXPECT_EQ(spawn("Vehicles/Ferrari").getComponent<engine::VehicleController>()->settings.maxDriveSlip, 5.0f);
    // Assist defaults come from the table.
    const engine::VehicleSettings& f1 = spawn("Vehicles/MercedesF1").getComponent<engine::VehicleController>()->settings;
    EXPECT_FLOAT_EQ(f1.antiRoll, 0.3f);
    EXPECT_FLOAT_EQ(f1.tractionControlRatio, 0.7f);
    EXPECT_FLOAT_EQ(f1.brakeAssistRatio, 0.6f);
    EXPECT_FLOAT_EQ(f1.steeringAssistRatio, 0.5f);
}

TEST_F(CustomizerTest, GarageModelsFindTheirCarByThePlainName) {
    // Two endings have to go before the record can be found: the "(Clone)" added to the copy and
    // the "Customize" of the showroom template.
    engine::SceneObject& model = spawn("Vehicles/MustangCustomize", Enums::GamePhase::NotStarted);
    EXPECT_EQ(model.name(), "MustangCustomize(Clone)");
    EXPECT_EQ(customizer(model).thisCarName, "Mustang");
    EXPECT_EQ(GameManager::instance().carDataHolder, &record("Mustang"));
    EXPECT_TRUE(GameManager::instance().wheelColliders.empty());  // only a game publishes its wheels
    EXPECT_EQ(model.getComponent<engine::VehicleController>(), nullptr);

    // A driven car's template can be created in the garage phase as well. Its name has only
    // "(Clone)" to lose, and its record takes over as the current one.
    engine::SceneObject& car = spawn("Vehicles/Raptor", Enums::GamePhase::NotStarted);
    EXPECT_EQ(customizer(car).thisCarName, "Raptor");
    EXPECT_EQ(GameManager::instance().carDataHolder, &record("Raptor"));
}

TEST_F(CustomizerTest, TheFirstStartCarAlwaysShowsItsFactoryLook) {
    // The tuning goes to the record of the plain-named car, with values unlike the factory ones
    // checked below (disk 7 against 31, for instance), so any leak into the first-start car would
    // show.
    CarDataHolder& m = record("Mustang");
    m.setSelectedCarDiskPath("Wheels/Prefabs/Disk_7");
    m.setCarSpecificColor(Enums::Colors::Body, {1, 0, 0, 1});
    m.bodyHeight(1.0f);

    engine::TraceRecorder rec;
    engine::SceneObject& car = spawn("Vehicles/MustangDefault");
    g.frames(1);
    // Casting to a reference throws if the component is only the base class, so this line also
    // checks that the template carries the derived customizer.
    auto& c = dynamic_cast<game::DefaultVehicleCustomizer&>(customizer(car));
    // The "Default" ending is not stripped as "Customize" is, so the lookup finds nothing. The
    // wheels are still published, since the phase is Started.
    EXPECT_EQ(GameManager::instance().carDataHolder, nullptr);  // no record under "MustangDefault"
    EXPECT_EQ(GameManager::instance().wheelColliders.size(), 4u);
    EXPECT_FLOAT_EQ(c.body->localPosition().y, -0.14f);
    EXPECT_EQ(c.bodyColorMaterial->color, engine::Color::rgba8(34, 34, 34, 255));
    for (size_t i = 0; i < 4; ++i) {
        engine::SceneObject& parent = *c.wheelParents[i];
        ASSERT_EQ(parts(parent, "Disk").size(), 1u);
        EXPECT_EQ(parts(parent, "Disk")[0]->name(), "Disk_31(Clone)");
        EXPECT_EQ(parts(parent, "Tyre")[0]->name(), "Tyre_2(Clone)");
        EXPECT_FLOAT_EQ(parent.parent()->localScale().x, 1.28f);
        // Unlike on the tuned car, the wheel parent has a scale of its own here, on top of the
        // 1.28 of the node above it.
        EXPECT_FLOAT_EQ(parent.localScale().x, 1.216f);
        EXPECT_FLOAT_EQ(c.wheelColliders[i]->radius, 0.45f);
        // The damper equals the template's on all four wheels; not even the 50 of the default
        // balance is taken from the rear pair.
        EXPECT_EQ(c.wheelColliders[i]->suspensionSpring.damper, c.copyOfWheelCollidersDamperValue[i]);
        EXPECT_EQ(c.currentDisks[i]->getComponent<engine::MeshRenderer>()->drawnMaterial()->color,
                  (engine::Color{0, 0, 0, 1}));
        EXPECT_EQ(c.wheelCaliper[i]->drawnMaterial()->color, (engine::Color{1, 0, 0, 1}));
    }
    // One line for the whole car, not one for each of the four wheels.
    EXPECT_EQ(rec.count("log", "text", "Set disks"), 1);
    EXPECT_EQ(rec.count("log", "text", "Set color"), 1);
    EXPECT_TRUE(warnings(rec).empty());
    EXPECT_EQ(car.getComponent<game::VehicleTechnicalCustomizer>(), nullptr);
}

// --- bad input: one log line, the template's parts kept, nothing stored ---

TEST_F(CustomizerTest, ANameWithNoRecordKeepsTheTemplate) {
    // Registers a sound template under a name that has no record, so the missing record is the
    // only thing wrong with this car.
    engine::Templates::add("Vehicles/Prototype", *engine::Templates::find("Vehicles/Mustang"));
    engine::TraceRecorder rec;
    engine::SceneObject& car = spawn("Vehicles/Prototype");
    g.frames(1);
    VehicleCustomizer& c = customizer(car);
    // The pointer must be null and not left on some earlier car, or tuning could be read from or
    // written to the wrong record.
    EXPECT_EQ(GameManager::instance().carDataHolder, nullptr);
    const std::vector<std::string> lines = warnings(rec);
    ASSERT_EQ(lines.size(), 2u);  // one from each customizer
    for (const std::string& line : lines) EXPECT_NE(line.find("\"Prototype\""), std::string::npos) << line;
    for (size_t i = 0; i < 4; ++i) {
        EXPECT_EQ(parts(*c.wheelParents[i], "Disk").size(), 1u);
        EXPECT_EQ(parts(*c.wheelParents[i], "Tyre").size(), 1u);
    }
    EXPECT_TRUE(rec.ofType("prefs").empty());
}

// Disk and tyre are decided separately: the unknown disk path is refused while the valid tyre in
// the same record is still fitted.
TEST_F(CustomizerTest, AMissingDiskOrTyreTemplateKeepsThatPart) {
    CarDataHolder& m = record("Mustang");
    m.setSelectedCarDiskPath("Wheels/Prefabs/Disk_99");
    m.setSelectedCarTyrePath("Wheels/Prefabs/Tyre_3");
    m.setCarSpecificColor(Enums::Colors::Disk, {0, 0, 1, 1});

    engine::TraceRecorder rec;
    engine::SceneObject& car = spawn("Vehicles/Mustang");
    g.frames(1);
    VehicleCustomizer& c = customizer(car);
    const std::vector<std::string> lines = warnings(rec);
    // One line for the bad path, although it applies to four wheels.
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_NE(lines[0].find("Wheels/Prefabs/Disk_99"), std::string::npos);
    for (size_t i = 0; i < 4; ++i) {
        const std::vector<engine::SceneObject*> disks = parts(*c.wheelParents[i], "Disk");
        ASSERT_EQ(disks.size(), 1u);
        EXPECT_EQ(disks[0]->name(), "Disk_0(Clone)");  // the template's own
        EXPECT_EQ(c.currentDisks[i].get(), disks[0]);  // and still painted
        EXPECT_EQ(disks[0]->getComponent<engine::MeshRenderer>()->drawnMaterial()->color, (engine::Color{0, 0, 1, 1}));
        EXPECT_EQ(parts(*c.wheelParents[i], "Tyre")[0]->name(), "Tyre_3(Clone)");
    }
    EXPECT_TRUE(rec.ofType("prefs").empty());

    m.setSelectedCarTyrePath("no such tyre");
    engine::TraceRecorder rec2;
    engine::SceneObject& again = spawn("Vehicles/Mustang");
    g.frames(1);
    // The bad disk path is still stored, so now both parts fail and each gives one line.
    EXPECT_EQ(warnings(rec2).size(), 2u);
    EXPECT_EQ(parts(*customizer(again).wheelParents[0], "Tyre")[0]->name(), "Tyre_1(Clone)");

    // A path to a template that is no disk or tyre is not fitted: a whole car as a wheel part
    // fitted the same path again, without end (found by fuzzing the store).
    m.setSelectedCarDiskPath("Vehicles/Mustang");
    m.setSelectedCarTyrePath("Vehicles/MustangCustomize");
    engine::TraceRecorder rec3;
    engine::SceneObject& third = spawn("Vehicles/Mustang");
    g.frames(1);
    // Both paths name existing templates, so a lookup alone would accept them. They are refused
    // for what they are, with one line for each part.
    EXPECT_EQ(warnings(rec3).size(), 2u);
    for (size_t i = 0; i < 4; ++i) {
        const engine::SceneObject& wheelParent = *customizer(third).wheelParents[i];
        // The prefix matches copies of either car template, so neither can have ended up under a
        // wheel.
        EXPECT_TRUE(parts(wheelParent, "Mustang").empty());
        ASSERT_EQ(parts(wheelParent, "Disk").size(), 1u);
        ASSERT_EQ(parts(wheelParent, "Tyre").size(), 1u);
        EXPECT_EQ(parts(wheelParent, "Disk")[0]->name(), "Disk_0(Clone)");
        EXPECT_EQ(parts(wheelParent, "Tyre")[0]->name(), "Tyre_1(Clone)");
    }
}

TEST_F(CustomizerTest, AVehicleWithNoTemplateIsNotCreated) {
    engine::TraceRecorder rec;
    GameManager::instance().gamePhase = Enums::GamePhase::Started;
    // Called directly because spawn() expects an object and returns a reference to it. Null is the
    // right answer here, with a single log entry of whatever level.
    EXPECT_EQ(g->instantiate("Vehicles/Batmobile", g.scene()), nullptr);
    EXPECT_EQ(rec.ofType("log").size(), 1u);
    EXPECT_TRUE(rec.ofType("prefs").empty());
}

}  // namespace
