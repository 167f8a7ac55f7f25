/*
 * Checks how a car's record turns garage slider positions into physics values, keeps both in the
 * preference store under keys that begin with the car's name, and falls back on the factory table
 * where nothing is stored. The fixture gives every test a new store and reset game state, so a
 * first read shows the fallback. Tests then change a record and compare the returned value, the
 * raw stored entry and the getter. Where a call must be refused, a trace recorder counts the
 * writes to the store. The last tests cover the table's owner, and what becomes of pointers to
 * records when that owner changes.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/core/GameManager.h"
#include "game/garage/MainMenuManager.h"
#include "game/vehicle/CarDataHolder.h"
#include "game/vehicle/DefaultCarTable.h"
#include "platform/log/Trace.h"
#include "support/GameFixture.h"

using game::CarDataHolder;
using game::DiskOrTyre;
using game::Enums;
using game::MainMenuManager;

namespace {

// Holds the running game for one test. The test framework builds a new fixture for each test, so
// neither stored values nor a changed whichColliderIndex carries over.
class CarDataTest : public ::testing::Test {
protected:
    // Looks the record up in the current manager's table. The reference points into that table and
    // must not be used once another manager has taken over.
    CarDataHolder& car(const char* name) {
        CarDataHolder* c = MainMenuManager::Instance().findCar(name);
        EXPECT_NE(c, nullptr) << name;
        return *c;
    }
    // Counts the store writes traced since the recorder was made. Tests therefore make the
    // recorder after their setup, or the setup's own writes would be counted too.
    int writes(const engine::TraceRecorder& rec) const { return static_cast<int>(rec.ofType("prefs").size()); }
    bool stored(const std::string& key) const { return g.prefs.hasKey(key); }

    testing_support::TestGame g;
};

// --- the default car table ---

struct Row {
    const char* name;
    float speed, handling, offroad;
    int disk, tyre;
    // radiusOfDefaultTyre is the entry of wheelColliderSize at the car's own default tyre: for the
    // Mustang, with tyre 1, the second entry.
    float wheelSizeMax, bodyHeightMin, radiusOfDefaultTyre, driftMin;
    engine::Color body;
};

// One distinctive cell per column family for every car, as the designers gave them.
const Row kRows[] = {
    {"Mustang", 110, 10, 40, 0, 1, 1.28f, -0.08f, 0.43f, 6, engine::Color::rgba8(255, 255, 255, 255)},
    {"MercedesF1", 180, 20, 30, 0, 0, 1.5f, 0.05f, 0.51f, 6, engine::Color::rgba8(107, 106, 105, 255)},
    {"Acura", 80, 30, 50, 0, 0, 1, 0.05f, 0.46f, 6, engine::Color::rgba8(133, 215, 0, 255)},
    {"Koenisegg", 180, 40, 30, 0, 0, 1, 0.05f, 0.37f, 6, engine::Color::rgba8(55, 29, 5, 255)},
    {"Zonda", 180, 40, 30, 1, 0, 1, 0.05f, 0.43f, 6, engine::Color::rgba8(167, 167, 167, 255)},
    {"Mclaren", 120, 50, 6, 1, 0, 1, 0.05f, 0.36f, 6, engine::Color::rgba8(169, 133, 15, 255)},
    {"Lamborghini", 80, 60, 20, 1, 0, 1, 0.05f, 0.36f, 6, engine::Color::rgba8(255, 161, 20, 255)},
    {"Ferrari", 150, 70, 15, 1, 0, 1, 0.05f, 0.41f, 5, engine::Color::rgba8(169, 16, 16, 255)},
    {"Cammaro", 90, 80, 80, 0, 0, 1.28f, 1, 0.46f, 6, engine::Color::rgba8(0, 0, 0, 255)},
    {"Challenger", 180, 90, 90, 0, 0, 1, -0.07f, 0.39f, 6, engine::Color::rgba8(0, 0, 0, 255)},
    {"Aston", 180, 100, 10, 1, 0, 1.28f, 0.05f, 0.46f, 6, engine::Color::rgba8(21, 89, 112, 255)},
    {"Dodge", 80, 110, 120, 0, 0, 1.5f, -0.05f, 0.47f, 6, engine::Color::rgba8(8, 51, 80, 255)},
    {"X5", 80, 110, 120, 0, 0, 1.5f, -0.15f, 0.47f, 6, engine::Color::rgba8(0, 36, 77, 255)},
    {"Drift", 80, 110, 120, 0, 0, 1.5f, -0.15f, 0.47f, 6, engine::Color::rgba8(0, 36, 77, 255)},
    {"Raptor", 80, 110, 120, 0, 0, 1.5f, -0.05f, 0.47f, 6, engine::Color::rgba8(80, 14, 14, 255)},
};

TEST_F(CarDataTest, TableHoldsTheFifteenCarsInOrderWithTheirValues) {
    const std::vector<CarDataHolder> table = game::defaultCarTable();
    // Stops the test on a different count, because the loop uses the table's index on kRows and
    // would otherwise read past its end.
    ASSERT_EQ(table.size(), std::size(kRows));
    for (size_t i = 0; i < table.size(); ++i) {
        const CarDataHolder& c = table[i];
        const Row& r = kRows[i];
        SCOPED_TRACE(r.name);
        // Rows are matched by position and not looked up by name, so a change in the order of the
        // cars fails too.
        EXPECT_EQ(c.carName, r.name);
        EXPECT_EQ(c.speed, r.speed);
        EXPECT_EQ(c.handling, r.handling);
        EXPECT_EQ(c.offroad, r.offroad);
        EXPECT_EQ(c.defaultDiskIndex, r.disk);
        EXPECT_EQ(c.defaultTyreIndex, r.tyre);
        EXPECT_EQ(c.wheelSizeMinMax.max, r.wheelSizeMax);
        EXPECT_EQ(c.bodyHeightMinMax.min, r.bodyHeightMin);
        EXPECT_EQ(c.wheelColliderSize[static_cast<size_t>(c.defaultTyreIndex)], r.radiusOfDefaultTyre);
        EXPECT_EQ(c.driftMinMax.min, r.driftMin);
        EXPECT_EQ(c.bodyColor, r.body);
        // The same in every record.
        EXPECT_EQ(c.enginePowerMinMax.min, 0.0f);
        EXPECT_EQ(c.enginePowerMinMax.max, 20.0f);
        EXPECT_EQ(c.turboPowerMinMax.min, 0.0001f);
        EXPECT_EQ(c.suspensionMinMax.max, 5000.0f);
        EXPECT_EQ(c.glassColor, engine::Color::rgba8(0, 0, 0, 171));
        EXPECT_EQ(c.caliperColor, engine::Color::rgba8(255, 25, 22, 255));
        EXPECT_EQ(c.glassColorPointerPosition, engine::Vec2(1.1f, 174.0f));
        EXPECT_EQ(c.caliperColorSliderPosition, 1.0f);
        EXPECT_EQ(c.whichColliderIndex, 0);
    }
}

TEST_F(CarDataTest, ARecordBuiltFromNothingHasTheConstructionDefaults) {
    // Shows which values come from the type itself and not from the table. A new record has a
    // fully transparent black body, while the table's body colours are opaque.
    const CarDataHolder c;
    EXPECT_EQ(c.turboPowerMinMax.min, 0.0001f);
    EXPECT_EQ(c.turboPowerMinMax.max, 1.0f);
    EXPECT_EQ(c.suspensionMinMax.max, 5000.0f);
    EXPECT_EQ(c.driftMinMax.min, 6.0f);
    EXPECT_EQ(c.driftMinMax.max, 30.0f);
    EXPECT_EQ(c.bodyColor, (engine::Color{0, 0, 0, 0}));
    EXPECT_EQ(c.speed, 0.0f);
}

// --- slider keys ---

struct SliderKey {
    Enums::Sliders slider;
    const char* key;
    // Read before anything is stored, so it shows the fallback for that slider, which is not the
    // same for all of them.
    float freshValue;  // what a fresh Mustang reads
};

// The exact spellings matter, breakeAssist included: a key changed in the code would no longer
// find what players have already saved under the old one.
const SliderKey kSliderKeys[] = {
    {Enums::Sliders::WheelSize, "Mustang_wheelvalue", 1.0f},
    {Enums::Sliders::BodyHeight, "Mustang_bodyHeightvalue", 0.0f},
    {Enums::Sliders::WheelThickness, "Mustang_wheelThickvalue", 0.0f},
    {Enums::Sliders::SuspensionBalance, "Mustang_suspensionBalance", 0.5f},
    {Enums::Sliders::Suspension, "Mustang_suspension", 1.0f},
    {Enums::Sliders::AntiRoll, "Mustang_antiRoll", 0.0f},
    {Enums::Sliders::TC, "Mustang_tc", 0.0f},
    {Enums::Sliders::BrakeAssist, "Mustang_breakeAssist", 0.0f},
    {Enums::Sliders::SteeringAssist, "Mustang_steeringAssist", 0.0f},
    {Enums::Sliders::EngineBalance, "Mustang_engineBalance", 0.0f},
    {Enums::Sliders::BrakeBalance, "Mustang_brakeBalance", 0.5f},
    {Enums::Sliders::EnginePower, "Mustang_enginePower", 0.0f},
    {Enums::Sliders::Turbo, "Mustang_turboPower", 0.0f},
    {Enums::Sliders::Brakes, "Mustang_brakesPower", 0.0f},
    {Enums::Sliders::Transmission, "Mustang_transmissionPower", 0.0f},
};

TEST_F(CarDataTest, SliderPositionsUseTheirKeysAndDefaults) {
    CarDataHolder& c = car("Mustang");
    for (const SliderKey& k : kSliderKeys) {
        SCOPED_TRACE(k.key);
        EXPECT_EQ(c.getCarSettingsSliderValue(k.slider), k.freshValue);
        // A quarter differs from every fresh value in the table (0, 0.5 and 1), so reading it back
        // cannot be the fallback. It is also exact in binary, which suits the comparisons without
        // a tolerance.
        c.setCarSettingsSliderValue(0.25f, k.slider);
        // The fallback of -1 tells a missing key from a stored value.
        EXPECT_EQ(g.prefs.getFloat(k.key, -1.0f), 0.25f);
        EXPECT_EQ(c.getCarSettingsSliderValue(k.slider), 0.25f);
    }
}

TEST_F(CarDataTest, SliderOutsideTheEnumerationReadsZeroAndWritesNothing) {
    CarDataHolder& c = car("Mustang");
    engine::TraceRecorder rec;
    // Tries the value just below the first slider, the one just past the fifteen, and one far
    // outside.
    for (int bad : {-1, 15, 99}) {
        EXPECT_EQ(c.getCarSettingsSliderValue(static_cast<Enums::Sliders>(bad)), 0.0f);
        c.setCarSettingsSliderValue(0.7f, static_cast<Enums::Sliders>(bad));
    }
    EXPECT_EQ(writes(rec), 0);
}

TEST_F(CarDataTest, EngineBalanceSliderDefaultsToTheRecordsBalance) {
    // The slider has no fixed starting position: with nothing stored it shows the balance in the
    // car's record, 1 for the Aston and 0.5 for the Ferrari, where the Mustang's is 0.
    EXPECT_EQ(car("Aston").getCarSettingsSliderValue(Enums::Sliders::EngineBalance), 1.0f);
    EXPECT_EQ(car("Aston").getEngineBalance(), 1.0f);
    EXPECT_EQ(car("Ferrari").getCarSettingsSliderValue(Enums::Sliders::EngineBalance), 0.5f);
}

// --- conversions ---

TEST_F(CarDataTest, WheelSizeOfABoughtTyreStoresRootRadiusAndParentScale) {
    CarDataHolder& c = car("Mustang");
    c.whichColliderIndex = 2;
    // The flag says the tyre is bought, so the result is stored. Half way along the Mustang's
    // range of 1 to 1.28 the root scale is 1.14. The radius shrinks in the same proportion from
    // 0.45 at full size: 1.14 * 0.45 / 1.28, about 0.401.
    const game::WheelSizeValues v = c.wheelSize(0.5f, true);
    EXPECT_FLOAT_EQ(v.rootScale, 1.14f);
    EXPECT_FLOAT_EQ(v.radius, 1.14f * 0.45f / 1.28f);
    EXPECT_FLOAT_EQ(v.parentScale, 1.2f);
    // The three converted values have keys without an underscore after the car's name, while the
    // slider position has one. Mixing up the two families would feed a slider position to the
    // physics.
    EXPECT_EQ(g.prefs.getFloat("Mustangwheel_root_scale", 0), v.rootScale);
    EXPECT_EQ(g.prefs.getFloat("Mustangwheel_radius", 0), v.radius);
    EXPECT_EQ(g.prefs.getFloat("Mustangwheel_parent_scale", 0), v.parentScale);
    EXPECT_EQ(g.prefs.getFloat("Mustang_wheelvalue", 0), 0.5f);
    EXPECT_EQ(c.getWheelRootSize(), v.rootScale);
    EXPECT_EQ(c.getWheelRadius(), v.radius);
    EXPECT_EQ(c.getWheelParentSize(), v.parentScale);
}

TEST_F(CarDataTest, WheelSizeOfATyreNotBoughtOnlyMovesTheSlider) {
    CarDataHolder& c = car("Mustang");
    // Stores a full set of values first, so that the call for the tyre not bought has something it
    // could wrongly overwrite.
    c.wheelSize(1.0f, true);
    const float root = c.getWheelRootSize(), radius = c.getWheelRadius(), parent = c.getWheelParentSize();
    engine::TraceRecorder rec;
    // Both the tyre and the slider change, so converted values stored by mistake would not equal
    // the earlier ones.
    c.whichColliderIndex = 5;
    c.wheelSize(0.0f, false);
    // One write in all, and the next line shows that it is the slider's; the getters below then
    // still give the bought tyre's size.
    EXPECT_EQ(writes(rec), 1);
    EXPECT_EQ(rec.count("prefs", "key", "Mustang_wheelvalue"), 1);
    EXPECT_EQ(c.getWheelRootSize(), root);
    EXPECT_EQ(c.getWheelRadius(), radius);
    EXPECT_EQ(c.getWheelParentSize(), parent);
}

TEST_F(CarDataTest, BodyHeightAndWidthConvertAndStoreBothValues) {
    CarDataHolder& c = car("Mustang");
    // A full slider gives the top of the Mustang's height range, 0.15; its bottom is the -0.08 of
    // the table.
    EXPECT_FLOAT_EQ(c.bodyHeight(1.0f), 0.15f);
    EXPECT_FLOAT_EQ(g.prefs.getFloat("Mustangbody_height", 0), 0.15f);
    EXPECT_EQ(g.prefs.getFloat("Mustang_bodyHeightvalue", 0), 1.0f);
    EXPECT_FLOAT_EQ(c.getBodyHeight(), 0.15f);

    // Thickness is 1 at the slider's start, so half way gives 1.5.
    EXPECT_EQ(c.wheelThickness(0.5f), 1.5f);
    EXPECT_EQ(g.prefs.getFloat("Mustangwheel_thickness", 0), 1.5f);
    EXPECT_EQ(g.prefs.getFloat("Mustang_wheelThickvalue", 0), 0.5f);
    // The wheel's sideways position is worked out from the stored thickness, one eighteenth of it:
    // 1.5 gives about 0.083.
    EXPECT_FLOAT_EQ(c.getWheelPosDepenceOfThickness(), 1.5f / 18.0f);
}

// Ties a setting to its two store entries: the value the physics getters read and the position the
// garage slider shows.
struct TechnicalKey {
    Enums::Sliders technical;
    const char* physicsKey;
    const char* sliderKey;
};

TEST_F(CarDataTest, TechnicalAttributesStoreTheValueUnderBothKeys) {
    const TechnicalKey keys[] = {
        {Enums::Sliders::SuspensionBalance, "MustangsuspensionBalance", "Mustang_suspensionBalance"},
        {Enums::Sliders::Suspension, "Mustangsuspension", "Mustang_suspension"},
        {Enums::Sliders::AntiRoll, "Mustangantiroll", "Mustang_antiRoll"},
        {Enums::Sliders::TC, "MustangTC", "Mustang_tc"},
        {Enums::Sliders::BrakeAssist, "Mustangbrakeassist", "Mustang_breakeAssist"},
        {Enums::Sliders::SteeringAssist, "Mustangsteeringassist", "Mustang_steeringAssist"},
        {Enums::Sliders::EngineBalance, "Mustangenginebalance", "Mustang_engineBalance"},
        {Enums::Sliders::BrakeBalance, "Mustangbrakebalance", "Mustang_brakeBalance"},
    };
    CarDataHolder& c = car("Mustang");
    for (const TechnicalKey& k : keys) {
        SCOPED_TRACE(k.physicsKey);
        // These settings need no conversion, so the same 0.7 is returned and stored under both
        // keys.
        EXPECT_EQ(c.carTechnicalAttributes(0.7f, k.technical), 0.7f);
        EXPECT_EQ(g.prefs.getFloat(k.physicsKey, 0), 0.7f);
        EXPECT_EQ(g.prefs.getFloat(k.sliderKey, 0), 0.7f);
    }
    EXPECT_EQ(c.getAntiRoll(), 0.7f);
    EXPECT_EQ(c.getTC(), 0.7f);
    EXPECT_EQ(c.getBrakeAssist(), 0.7f);
    EXPECT_EQ(c.getSteeringAssist(), 0.7f);
    EXPECT_EQ(c.getBrakeBalance(), 0.7f);
    EXPECT_EQ(c.getSuspensionBalance(), 0.7f);
    // Suspension is the exception on reading: the store holds the fraction, and the getter scales
    // it by the range's upper end, 0.7 * 5000 = 3500.
    EXPECT_FLOAT_EQ(c.getSuspension(), 3500.0f);
}

TEST_F(CarDataTest, PowerUpgradesMapTheFillOntoTheirRange) {
    CarDataHolder& f1 = car("MercedesF1");
    // A power upgrade stores two different numbers: the fill of the bar under the slider's key and
    // the power it stands for under the other. A full brake bar is stored as 1 and as 1850.
    EXPECT_EQ(f1.carPowerAttributes(1.0f, Enums::Sliders::Brakes), 1850.0f);
    EXPECT_EQ(g.prefs.getFloat("MercedesF1brakes_power", 0), 1850.0f);
    EXPECT_EQ(g.prefs.getFloat("MercedesF1_brakesPower", 0), 1.0f);
    EXPECT_EQ(f1.getBrakesPower(), 1850.0f);

    CarDataHolder& c = car("Cammaro");
    // The engine's range is 0 to 20, so half a bar gives 10; half of the transmission's 1850 gives
    // 925.
    EXPECT_FLOAT_EQ(c.carPowerAttributes(0.5f, Enums::Sliders::EnginePower), 10.0f);
    EXPECT_FLOAT_EQ(c.carPowerAttributes(0.5f, Enums::Sliders::Transmission), 925.0f);
    EXPECT_FLOAT_EQ(c.getEnginePower(), 10.0f);
    EXPECT_FLOAT_EQ(c.getTransmissionPower(), 925.0f);
}

TEST_F(CarDataTest, ConversionsWithAValueTheyDoNotTakeStoreNothing) {
    CarDataHolder& c = car("Mustang");
    engine::TraceRecorder rec;
    // Each function takes only its own group of sliders. Given a slider of the other group, this
    // one returns 0, while the next hands its input back unchanged.
    EXPECT_EQ(c.carPowerAttributes(1.0f, Enums::Sliders::TC), 0.0f);
    EXPECT_EQ(c.carTechnicalAttributes(1.0f, Enums::Sliders::Turbo), 1.0f);
    EXPECT_EQ(writes(rec), 0);
    // Each refused call logs one line, so a wrong slider leaves a trace even though nothing is
    // stored.
    EXPECT_EQ(rec.ofType("log").size(), 2u);
}

// --- derived reads ---

TEST_F(CarDataTest, FreshDerivedReads) {
    // Nothing has been stored yet, so every value below comes from the record and the conversions'
    // fallbacks.
    CarDataHolder& m = car("Mustang");
    EXPECT_EQ(m.getSelectedCarDiskPath(), "Wheels/Prefabs/Disk_0");
    EXPECT_EQ(m.getSelectedCarTyrePath(), "Wheels/Prefabs/Tyre_1");
    EXPECT_EQ(m.getAlreadySelectedCarDiskTyreSiblingIndex(DiskOrTyre::Tyre), 1);
    EXPECT_EQ(m.getAlreadySelectedCarDiskTyreSiblingIndex(DiskOrTyre::Disk), 0);
    EXPECT_EQ(m.getWheelRadius(), 0.43f);      // wheelColliderSize of its default tyre
    EXPECT_EQ(m.getWheelParentSize(), 1.0f);   // wheelSizeInPercents[0], not its default tyre's 95
    // The top of the size range, which agrees with the fresh wheel slider standing at 1; likewise
    // the body height below is the bottom of its range, with its slider at 0.
    EXPECT_EQ(m.getWheelRootSize(), 1.28f);
    EXPECT_EQ(m.getBodyHeight(), -0.08f);
    EXPECT_EQ(m.getWheelThickness(), 1.0f);
    EXPECT_EQ(m.getSuspension(), 5000.0f);
    EXPECT_EQ(m.getSuspensionBalance(), 0.5f);
    EXPECT_EQ(m.getBrakeBalance(), 0.5f);
    EXPECT_FLOAT_EQ(m.getTurboPower(), 0.3f);
    // Without a turbo upgrade the Mustang has the most drift of its range, while the Ferrari
    // already reads 5, the least of its own.
    EXPECT_EQ(m.getDriftValue(), 30.0f);
    EXPECT_EQ(car("Ferrari").getDriftValue(), 5.0f);
    EXPECT_EQ(car("MercedesF1").getAntiRoll(), 0.3f);
    EXPECT_EQ(car("Dodge").getBrakeAssist(), 0.9f);
    EXPECT_EQ(m.getEnginePower(), 0.0f);
}

TEST_F(CarDataTest, AFullTurboBarGivesTheLeastDriftAndTheHighestCurve) {
    for (const char* name : {"Mustang", "Ferrari"}) {
        CarDataHolder& c = car(name);
        // Turbo works on two getters at once and in opposite directions: the turbo power rises as
        // the bar fills, and the drift value falls to the car's minimum.
        c.carPowerAttributes(1.0f, Enums::Sliders::Turbo);
        EXPECT_FLOAT_EQ(c.getTurboPower(), 0.9f) << name;
        EXPECT_EQ(c.getDriftValue(), c.driftMinMax.min) << name;
    }
    // Half a bar: half way, in both.
    CarDataHolder& a = car("Acura");
    // Drift at half a bar is the middle of 6 and 30, which is 18. The turbo range starts at 0.0001
    // and not at 0, so half a bar is 0.50005, and the curve gives 0.3 + 0.50005 * 0.6, about
    // 0.60003.
    a.carPowerAttributes(0.5f, Enums::Sliders::Turbo);
    EXPECT_FLOAT_EQ(a.getDriftValue(), 18.0f);
    EXPECT_NEAR(a.getTurboPower(), 0.3f + 0.50005f * 0.6f, 1e-5f);
}

TEST_F(CarDataTest, BalanceUnlocksAreStoredFlags) {
    CarDataHolder& c = car("Mustang");
    EXPECT_FALSE(c.getEngineBalanceEnabled());
    c.setEngineBalanceEnabled(true);
    EXPECT_EQ(g.prefs.getInt("MustangenginebalanceEnabled", -1), 1);
    EXPECT_TRUE(c.getEngineBalanceEnabled());
    // Set first and then cleared, to show that clearing writes a 0 over the 1 and does not leave
    // the flag as it was.
    c.setBrakeBalanceEnabled(true);
    c.setBrakeBalanceEnabled(false);
    EXPECT_EQ(g.prefs.getInt("MustangbrakebalanceEnabled", -1), 0);
    EXPECT_FALSE(c.getBrakeBalanceEnabled());
}

// --- colours ---

TEST_F(CarDataTest, ColourPartsAndTheirKeys) {
    // These names become part of the store keys for colours and picker positions, so changing one
    // would lose the colours already saved.
    EXPECT_EQ(CarDataHolder::returnType(Enums::Colors::Body), "bodyColor");
    EXPECT_EQ(CarDataHolder::returnType(Enums::Colors::Glass), "glassColor");
    EXPECT_EQ(CarDataHolder::returnType(Enums::Colors::Caliper), "caliperColor");
    EXPECT_EQ(CarDataHolder::returnType(Enums::Colors::Disk), "diskColor");
    EXPECT_EQ(CarDataHolder::returnType(static_cast<Enums::Colors>(4)), "");

    CarDataHolder& c = car("Mustang");
    EXPECT_EQ(c.getCarSpecificColor(Enums::Colors::Disk), engine::Color::rgba8(255, 161, 20, 255));
    c.setCarSpecificColor(Enums::Colors::Body, {0.1f, 0.2f, 0.3f, 0.4f});
    // A colour is kept as four separate floats, one key per channel, and must come back exactly,
    // alpha included.
    EXPECT_EQ(g.prefs.getFloat("Mustang_bodyColor_R", 0), 0.1f);
    EXPECT_EQ(g.prefs.getFloat("Mustang_bodyColor_A", 0), 0.4f);
    EXPECT_EQ(c.getCarSpecificColor(Enums::Colors::Body), (engine::Color{0.1f, 0.2f, 0.3f, 0.4f}));
    // The car's other parts and other cars keep their factory colours.
    EXPECT_EQ(c.getCarSpecificColor(Enums::Colors::Glass), engine::Color::rgba8(0, 0, 0, 171));
    EXPECT_EQ(car("Zonda").getCarSpecificColor(Enums::Colors::Body), engine::Color::rgba8(167, 167, 167, 255));

    EXPECT_EQ(c.getColorPickerPointerPosition(Enums::Colors::Disk), engine::Vec2(-67.0f, 148.6f));
    c.setColorPickerPointerPosition(Enums::Colors::Body, {12.5f, -3.0f});
    // The picker's keys join the part straight to the car's name, unlike the colour's keys, which
    // have an underscore between them.
    EXPECT_EQ(g.prefs.getFloat("MustangbodyColorpicker_X_", 0), 12.5f);
    EXPECT_EQ(g.prefs.getFloat("MustangbodyColorpicker_Y_", 0), -3.0f);
    EXPECT_EQ(c.getColorPickerSliderPointerPosition(Enums::Colors::Glass), 0.7487f);
    c.setColorPickerSliderPointerPosition(Enums::Colors::Body, 0.3f);
    EXPECT_EQ(g.prefs.getFloat("MustangbodyColorslider", 0), 0.3f);
}

TEST_F(CarDataTest, AColourPartOutsideTheFourReadsNeutralAndWritesNothing) {
    CarDataHolder& c = car("Mustang");
    const auto bad = static_cast<Enums::Colors>(7);
    // Made before the three setters, so that a write by any of them is counted.
    engine::TraceRecorder rec;
    c.setCarSpecificColor(bad, {1, 1, 1, 1});
    c.setColorPickerPointerPosition(bad, {5, 5});
    c.setColorPickerSliderPointerPosition(bad, 0.2f);
    EXPECT_EQ(writes(rec), 0);
    // The neutral values differ by kind: a transparent black, the origin for the pointer, and 1,
    // not 0, for the slider.
    EXPECT_EQ(c.getCarSpecificColor(bad), (engine::Color{0, 0, 0, 0}));
    EXPECT_EQ(c.getColorPickerPointerPosition(bad), engine::Vec2(0.0f));
    EXPECT_EQ(c.getColorPickerSliderPointerPosition(bad), 1.0f);
}

// --- disk, tyre and records ---

TEST_F(CarDataTest, FittedPartsAndTheirChooserPositions) {
    CarDataHolder& c = car("Zonda");
    EXPECT_EQ(c.getSelectedCarDiskPath(), "Wheels/Prefabs/Disk_1");
    // Two digits in the number show that the path is kept as whole text. The part's path and its
    // position in the chooser are separate entries, each set by its own call.
    c.setSelectedCarDiskPath("Wheels/Prefabs/Disk_12");
    c.setSelectedCarTyrePath("Wheels/Prefabs/Tyre_3");
    EXPECT_EQ(g.prefs.getString("Zonda_disk_", ""), "Wheels/Prefabs/Disk_12");
    EXPECT_EQ(g.prefs.getString("Zonda_tyre_", ""), "Wheels/Prefabs/Tyre_3");
    EXPECT_EQ(c.getSelectedCarTyrePath(), "Wheels/Prefabs/Tyre_3");

    c.setAlreadySelectedCarDiskTyreSiblingIndex(12, DiskOrTyre::Disk);
    c.setAlreadySelectedCarDiskTyreSiblingIndex(3, DiskOrTyre::Tyre);
    EXPECT_EQ(g.prefs.getInt("Zonda_disk_index", -1), 12);
    EXPECT_EQ(g.prefs.getInt("Zonda_tyre_index", -1), 3);
    // Neither disk nor tyre: reads the disk position, writes nothing.
    const auto bad = static_cast<DiskOrTyre>(2);
    // Disk and tyre were given different positions, 12 and 3, so the answer shows which of the two
    // an unknown part falls back on.
    EXPECT_EQ(c.getAlreadySelectedCarDiskTyreSiblingIndex(bad), 12);
    engine::TraceRecorder rec;
    c.setAlreadySelectedCarDiskTyreSiblingIndex(40, bad);
    EXPECT_EQ(writes(rec), 0);
}

TEST_F(CarDataTest, RecordsKeepOnlyAHigherValue) {
    CarDataHolder& c = car("Mustang");
    c.setMaxJumpCount(5);
    // Lower than the record, so it must be dropped: the getter and the store both keep 5.
    c.setMaxJumpCount(3);
    EXPECT_EQ(c.MaxJumpCount(), 5);
    EXPECT_EQ(g.prefs.getInt("Mustang_jump_", 0), 5);
    engine::TraceRecorder rec;
    // Equalling the record is not beating it, so the store is not written again.
    c.setMaxJumpCount(5);
    EXPECT_EQ(writes(rec), 0);
    c.setMaxDriftCount(7);
    c.setMaxSpeedCount(210);
    EXPECT_EQ(g.prefs.getInt("Mustang_drift_", 0), 7);
    EXPECT_EQ(g.prefs.getInt("Mustang_maxSpeed_", 0), 210);
    // Records belong to one car: the Mustang's 7 does not show on the Raptor, which reads 0 with
    // nothing stored.
    EXPECT_EQ(car("Raptor").MaxDriftCount(), 0);
}

// --- the table's owner ---

TEST_F(CarDataTest, WithoutAGarageTheDetachedManagerCarriesTheTable) {
    // With no manager in a scene, Instance() supplies one that belongs to no scene object. It
    // reports itself as not alive but still carries the full table, so records can be looked up
    // outside the garage.
    MainMenuManager& m = MainMenuManager::Instance();
    // Asking twice must give the same object, or changes to a record would be lost between calls.
    EXPECT_EQ(&m, &MainMenuManager::Instance());
    EXPECT_FALSE(m.isAlive());
    EXPECT_EQ(m.wheelAttributes.size(), 15u);
    EXPECT_EQ(m.suspensionPercent, 40.0f);
    EXPECT_EQ(m.currentCustomizableCarDataHolder, nullptr);
    // Names must match in full and in letter case; a near miss gives null.
    EXPECT_EQ(m.findCar("MustangDefault"), nullptr);
    EXPECT_EQ(m.findCar("mustang"), nullptr);
}

TEST_F(CarDataTest, AGarageManagerReplacesTheDetachedOneAndLeavesNoRecordBehind) {
    game::GameManager& gm = game::GameManager::instance();
    // Points the game at a record owned by the detached manager, so the test can see what happens
    // to that pointer when its table goes away.
    gm.carDataHolder = MainMenuManager::Instance().findCar("Mustang");

    engine::SceneObject& o = g.scene().createObject("MainMenuManager");
    // Adding the component is enough for it to take over; no frame has to run before Instance()
    // returns it.
    auto& garage = o.addComponent<MainMenuManager>();
    EXPECT_EQ(&MainMenuManager::Instance(), &garage);
    EXPECT_TRUE(garage.isAlive());
    EXPECT_EQ(gm.carDataHolder, nullptr);  // the detached table is gone with its records

    // The same check in the other direction, now with a record owned by the garage.
    gm.carDataHolder = garage.findCar("Raptor");
    g->destroy(&o);
    // The object is gone only after a frame has run. From here on the references to it and to its
    // manager must not be used.
    g.frames(1);
    EXPECT_EQ(gm.carDataHolder, nullptr);
    // The next request after the garage is gone gets a detached manager again, with a full table
    // of its own.
    MainMenuManager& detached = MainMenuManager::Instance();
    EXPECT_FALSE(detached.isAlive());
    EXPECT_EQ(detached.wheelAttributes.size(), 15u);
}

}  // namespace
